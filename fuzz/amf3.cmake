# AMF 3 decoder fuzzing. With clang: a libFuzzer build (address and undefined
# sanitizers) in a nested project, run for 30 s as a test. Without: the same
# target built with the main compiler, replaying the seed corpus.
set(amf3_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/amf3)

if(QUARROWIN_LIBFUZZER)
  include(ExternalProject)
  set(amf3_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/amf3_fuzz)
  ExternalProject_Add(quarrowin_amf3_decode_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/amf3_project
    BINARY_DIR ${amf3_fuzz_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUARROWIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${amf3_fuzz_dir}/amf3_decode_fuzz)
  # New inputs go to a corpus in the build folder; the committed seeds are only read.
  file(MAKE_DIRECTORY ${amf3_fuzz_dir}/corpus)
  add_test(NAME amf3_decode_fuzz
           COMMAND ${amf3_fuzz_dir}/amf3_decode_fuzz -max_total_time=30 -timeout=10
                   -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
                   ${amf3_fuzz_dir}/corpus ${amf3_seed_corpus})
else()
  add_executable(quarrowin_amf3_decode_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/amf3_decode_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/amf3_corpus_main.cpp)
  target_link_libraries(quarrowin_amf3_decode_fuzz PRIVATE quarrowin_amf3)
  quarrowin_warnings(quarrowin_amf3_decode_fuzz)
  add_test(NAME amf3_decode_fuzz COMMAND quarrowin_amf3_decode_fuzz ${amf3_seed_corpus})
endif()
