# AMF 3 codec fuzzing: the decoder on any bytes (read, write back, read again,
# the same graph) and the encoder on any value graph (what it writes reads back
# and writes the same bytes). With clang: libFuzzer builds (address and
# undefined sanitizers) in a nested project, each run for 30 s as a test.
# Without: the same targets built with the main compiler, replaying the seeds.
set(amf3_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus)

if(QUARROWIN_LIBFUZZER)
  include(ExternalProject)
  set(amf3_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/amf3_fuzz)
  ExternalProject_Add(quarrowin_amf3_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/amf3_project
    BINARY_DIR ${amf3_fuzz_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUARROWIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${amf3_fuzz_dir}/amf3_decode_fuzz ${amf3_fuzz_dir}/amf3_encode_fuzz)
  foreach(target decode encode)
    # New inputs go to a corpus in the build folder; the committed seeds are only read.
    set(seeds ${amf3_seed_corpus}/amf3)
    if(target STREQUAL "encode")
      set(seeds ${amf3_seed_corpus}/amf3_encode)
    endif()
    file(MAKE_DIRECTORY ${amf3_fuzz_dir}/corpus_${target})
    add_test(NAME amf3_${target}_fuzz
             COMMAND ${amf3_fuzz_dir}/amf3_${target}_fuzz -max_total_time=30 -timeout=10
                     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
                     ${amf3_fuzz_dir}/corpus_${target} ${seeds})
  endforeach()
else()
  foreach(target decode encode)
    set(seeds ${amf3_seed_corpus}/amf3)
    if(target STREQUAL "encode")
      set(seeds ${amf3_seed_corpus}/amf3_encode)
    endif()
    add_executable(quarrowin_amf3_${target}_fuzz
      ${CMAKE_CURRENT_LIST_DIR}/amf3_${target}_fuzz.cpp
      ${CMAKE_CURRENT_LIST_DIR}/amf3_corpus_main.cpp)
    target_link_libraries(quarrowin_amf3_${target}_fuzz PRIVATE quarrowin_amf3)
    target_include_directories(quarrowin_amf3_${target}_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
    quarrowin_warnings(quarrowin_amf3_${target}_fuzz)
    add_test(NAME amf3_${target}_fuzz COMMAND quarrowin_amf3_${target}_fuzz ${seeds})
  endforeach()
endif()
