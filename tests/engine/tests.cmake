# The engine's own tests need only the engine and the foundation. They link a copy of
# the engine built on lp_foundation alone, so they build and run while the layers in
# between (network, offline) are being written.
file(GLOB lp_engine_only_srcs CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/engine/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/*.h)
list(FILTER lp_engine_only_srcs EXCLUDE REGEX "/main_[^/]*\\.(cpp|h)$")
add_library(lp_engine_only STATIC EXCLUDE_FROM_ALL ${lp_engine_only_srcs})
target_include_directories(lp_engine_only PUBLIC ${CMAKE_BINARY_DIR}/include/lp_engine)
target_link_libraries(lp_engine_only PUBLIC lp_foundation Qt6::Gui Qt6::Widgets Qt6::OpenGLWidgets)
if(COMMAND lumpaveta_engine_resources)
  lumpaveta_engine_resources(lp_engine_only)
endif()

if(TARGET tst_AssetGen)
  target_sources(tst_AssetGen PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen/AssetTable.cpp)
endif()
foreach(t tst_Sprite tst_Tween tst_Atlas tst_Assets tst_AssetGen tst_Fonts tst_DisplayUtils)
  if(TARGET ${t})
    set_property(TARGET ${t} PROPERTY LINK_LIBRARIES lp_engine_only Qt6::Test)
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    if(TARGET lumpaveta_assets)
      add_dependencies(${t} lumpaveta_assets)
    endif()
  endif()
endforeach()
