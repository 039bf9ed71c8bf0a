# The lobby tests bring the app up with the generated pictures and sounds.
foreach(t tst_Lobby tst_CrossPromotion tst_LobbyShots)
  if(TARGET lumpaveta_assets AND TARGET ${t})
    add_dependencies(${t} lumpaveta_assets)
  endif()
endforeach()
