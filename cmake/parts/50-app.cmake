# The two executables, one per edition key. The edition is a build setting of each
# executable, not a runtime choice.

# Per-edition identifiers of the push service and the social network (empty: none).
# The push secret is not a build setting: it is read from LUMPAVETA_AIRSHIP_SECRET_BFS /
# LUMPAVETA_AIRSHIP_SECRET_T at run time.
set(LUMPAVETA_FACEBOOK_APP_ID_BFS "" CACHE STRING "Social-network application id, edition BFS")
set(LUMPAVETA_FACEBOOK_APP_ID_T "" CACHE STRING "Social-network application id, edition T")
set(LUMPAVETA_GCM_PROJECT_NUMBER_BFS "" CACHE STRING "Push sender number, edition BFS")
set(LUMPAVETA_GCM_PROJECT_NUMBER_T "" CACHE STRING "Push sender number, edition T")
set(LUMPAVETA_AIRSHIP_KEY_BFS "" CACHE STRING "Push service application key, edition BFS")
set(LUMPAVETA_AIRSHIP_KEY_T "" CACHE STRING "Push service application key, edition T")
target_compile_definitions(lp_app PRIVATE
  LUMPAVETA_FACEBOOK_APP_ID_BFS="${LUMPAVETA_FACEBOOK_APP_ID_BFS}"
  LUMPAVETA_FACEBOOK_APP_ID_T="${LUMPAVETA_FACEBOOK_APP_ID_T}"
  LUMPAVETA_GCM_PROJECT_NUMBER_BFS="${LUMPAVETA_GCM_PROJECT_NUMBER_BFS}"
  LUMPAVETA_GCM_PROJECT_NUMBER_T="${LUMPAVETA_GCM_PROJECT_NUMBER_T}"
  LUMPAVETA_AIRSHIP_KEY_BFS="${LUMPAVETA_AIRSHIP_KEY_BFS}"
  LUMPAVETA_AIRSHIP_KEY_T="${LUMPAVETA_AIRSHIP_KEY_T}")

foreach(edition BFS T)
  set(exe PortalLumpaveta${edition})
  add_executable(${exe} ${CMAKE_SOURCE_DIR}/src/app/main_app.cpp)
  target_compile_definitions(${exe} PRIVATE LUMPAVETA_APP_KEY="${edition}")
  target_link_libraries(${exe} PRIVATE ui)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(TARGET lumpaveta_assets)
    add_dependencies(${exe} lumpaveta_assets)
  endif()
endforeach()
