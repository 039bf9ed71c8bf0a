if(TARGET bench_table AND TARGET lumpaveta_assets)
  add_dependencies(bench_table lumpaveta_assets)
endif()
