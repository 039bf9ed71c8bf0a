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
add_custom_command(
  OUTPUT ${lumpaveta_assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:lumpaveta_assetgen> ${LUMPAVETA_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${lumpaveta_assets_stamp}
  DEPENDS lumpaveta_assetgen
  COMMENT "Drawing pictures and synthesising sounds into ${LUMPAVETA_ASSETS_DIR}"
  VERBATIM)
add_custom_target(lumpaveta_assets ALL DEPENDS ${lumpaveta_assets_stamp})
add_dependencies(lp_engine lumpaveta_assets)
