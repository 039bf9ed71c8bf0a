# The AMF benchmark runs librtmp's encoder and decoder next to ours when librtmp-dev
# is installed.
pkg_check_modules(LIBRTMP IMPORTED_TARGET librtmp)
if(TARGET bench_amf AND LIBRTMP_FOUND)
  target_link_libraries(bench_amf PRIVATE PkgConfig::LIBRTMP)
  target_compile_definitions(bench_amf PRIVATE LUMPAVETA_HAVE_LIBRTMP=1)
endif()
