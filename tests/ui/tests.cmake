# The ui tests need only the toolkit and the layers below it, not the screens.
file(GLOB ui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/tst_*.cpp)
foreach(src IN LISTS ui_tests)
  get_filename_component(name ${src} NAME_WE)
  set_property(TARGET ${name} PROPERTY LINK_LIBRARIES lp_ui lp_engine core lp_testsupport Qt6::Test)
endforeach()
