# The table screen tests draw the table with the generated pictures.
foreach(t tst_GameBuracoScreen)
  if(TARGET ${t} AND TARGET lumpaveta_assets)
    add_dependencies(${t} lumpaveta_assets)
  endif()
endforeach()
if(TARGET tst_TableChat AND TARGET lumpaveta_assets)
  add_dependencies(tst_TableChat lumpaveta_assets)
endif()
