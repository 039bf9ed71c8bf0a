# The table screen tests draw the table with the generated pictures.
foreach(t tst_GameBuracoScreen tst_TableMatch tst_TableTurn)
  if(TARGET ${t} AND TARGET lumpaveta_assets)
    add_dependencies(${t} lumpaveta_assets)
  endif()
endforeach()
