# The shell's start-up test loads the generated pictures and sounds.
if(TARGET lumpaveta_assets AND TARGET tst_AppStart)
  add_dependencies(tst_AppStart lumpaveta_assets)
endif()
