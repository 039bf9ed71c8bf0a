# Generated pictures and sounds, and the embedded fonts.
#
# tools/assetgen draws every picture into ${CMAKE_BINARY_DIR}/assets/images/{1x,2x}
# (plus the theme atlas in assets/theme) and synthesises the sounds into
# assets/sounds at build time. Targets that need them depend on lumpaveta_assets.

file(GLOB assetgen_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp ${CMAKE_SOURCE_DIR}/tools/assetgen/*.h)
add_executable(lumpaveta_assetgen ${assetgen_srcs}
  ${CMAKE_SOURCE_DIR}/src/engine/TextureAtlas.cpp ${CMAKE_SOURCE_DIR}/src/engine/Texture.cpp)
target_include_directories(lumpaveta_assetgen PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/assetgen)
target_link_libraries(lumpaveta_assetgen PRIVATE Qt6::Gui)

set(LUMPAVETA_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(lumpaveta_assets_stamp ${LUMPAVETA_ASSETS_DIR}/.stamp)
set(lumpaveta_theme_atlas ${LUMPAVETA_ASSETS_DIR}/theme/atlas.png ${LUMPAVETA_ASSETS_DIR}/theme/atlas.xml)
add_custom_command(
  OUTPUT ${lumpaveta_assets_stamp} ${lumpaveta_theme_atlas}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:lumpaveta_assetgen> ${LUMPAVETA_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${lumpaveta_assets_stamp}
  DEPENDS lumpaveta_assetgen
  COMMENT "Drawing pictures and synthesising sounds into ${LUMPAVETA_ASSETS_DIR}"
  VERBATIM)
add_custom_target(lumpaveta_assets ALL DEPENDS ${lumpaveta_assets_stamp})
add_dependencies(lp_engine lumpaveta_assets)

# The theme atlas is embedded in the program as ":/theme/atlas.png" and ":/theme/atlas.xml".
qt_add_resources(lp_engine "lp_engine_theme_atlas" PREFIX /theme BASE ${LUMPAVETA_ASSETS_DIR}/theme
                 FILES ${lumpaveta_theme_atlas})

# Embedded fonts: Source Sans 3 from resources/fonts, Liberation Sans and DejaVu Sans
# copied from the system's font packages into the build tree. All end up in the Qt
# resource ":/fonts" of the engine.
set(lumpaveta_system_fonts
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(lumpaveta_font_files)
foreach(f IN LISTS lumpaveta_system_fonts)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: install fonts-liberation2 and fonts-dejavu-core")
  endif()
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fonts/${n} COPYONLY)
  list(APPEND lumpaveta_font_files ${CMAKE_BINARY_DIR}/fonts/${n})
endforeach()
foreach(f source-sans-3-latin-400-normal.woff source-sans-3-latin-600-normal.woff)
  configure_file(${CMAKE_SOURCE_DIR}/resources/fonts/${f} ${CMAKE_BINARY_DIR}/fonts/${f} COPYONLY)
  list(APPEND lumpaveta_font_files ${CMAKE_BINARY_DIR}/fonts/${f})
endforeach()

function(lumpaveta_engine_resources target)
  qt_add_resources(${target} "${target}_fonts" PREFIX /fonts BASE ${CMAKE_BINARY_DIR}/fonts
                   FILES ${lumpaveta_font_files})
endfunction()
lumpaveta_engine_resources(lp_engine)
