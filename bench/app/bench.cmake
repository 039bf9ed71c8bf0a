if(TARGET bench_startup AND TARGET lumpaveta_assets)
  add_dependencies(bench_startup lumpaveta_assets)
endif()
