# libFuzzer targets for the wire decoders (AMF0, RTMP chunks). Optional and clang only:
#   cmake -DCMAKE_CXX_COMPILER=clang++ -DLUMPAVETA_FUZZ=ON ...
#   ./fuzz_amf0 -max_total_time=60
# The decoder sources are compiled into each target so that they carry the fuzzer's
# coverage instrumentation.
option(LUMPAVETA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(LUMPAVETA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "LUMPAVETA_FUZZ needs clang; the fuzz targets are left out")
  else()
    set(fuzz_wire_srcs
      ${CMAKE_SOURCE_DIR}/src/core/Debug.cpp
      ${CMAKE_SOURCE_DIR}/src/net/amf/Amf0Reader.cpp
      ${CMAKE_SOURCE_DIR}/src/net/amf/Amf0Writer.cpp
      ${CMAKE_SOURCE_DIR}/src/net/rtmp/RtmpChunkReader.cpp
      ${CMAKE_SOURCE_DIR}/src/net/rtmp/RtmpCommand.cpp)
    foreach(name fuzz_amf0 fuzz_rtmp_chunks)
      add_executable(${name} ${CMAKE_SOURCE_DIR}/tools/fuzz/${name}.cpp ${fuzz_wire_srcs})
      set_target_properties(${name} PROPERTIES AUTOMOC OFF)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${name} PRIVATE Qt6::Core)
    endforeach()
  endif()
endif()
