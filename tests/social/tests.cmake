# The profile tests bring the app up with the generated pictures and sounds.
if(TARGET lumpaveta_assets AND TARGET tst_UserProfile)
  add_dependencies(tst_UserProfile lumpaveta_assets)
endif()
