# The app-level tests bring the app up with the generated pictures and sounds.
file(GLOB app_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/tst_*.cpp)
foreach(src IN LISTS app_tests)
  get_filename_component(t ${src} NAME_WE)
  if(TARGET lumpaveta_assets AND TARGET ${t})
    add_dependencies(${t} lumpaveta_assets)
  endif()
endforeach()
