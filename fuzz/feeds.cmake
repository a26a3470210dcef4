# Fuzzing of the promotion feeds: the XML readers with the version comparison and the
# Base64 cache text, and the picture decoder with its scaling. With clang: libFuzzer
# builds (address and undefined sanitizers) in a nested project, each run for 20 s as a
# test. Without: the same targets built with the main compiler, replaying the seeds.
set(feeds_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/feeds)

if(QUARROWIN_LIBFUZZER)
  include(ExternalProject)
  set(feeds_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/feeds_fuzz)
  ExternalProject_Add(quarrowin_feeds_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/feeds_project
    BINARY_DIR ${feeds_fuzz_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUARROWIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${feeds_fuzz_dir}/feed_readers_fuzz ${feeds_fuzz_dir}/feed_picture_fuzz)
  foreach(target readers picture)
    # New inputs go to a corpus in the build folder; the committed seeds are only read.
    set(seeds ${feeds_seed_corpus}/readers)
    if(target STREQUAL "picture")
      set(seeds ${feeds_seed_corpus}/pictures)
    endif()
    file(MAKE_DIRECTORY ${feeds_fuzz_dir}/corpus_${target})
    add_test(NAME feed_${target}_fuzz
             COMMAND ${feeds_fuzz_dir}/feed_${target}_fuzz -max_total_time=20 -timeout=10
                     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
                     ${feeds_fuzz_dir}/corpus_${target} ${seeds})
  endforeach()
elseif(TARGET quarrowin_promotion)
  foreach(target readers picture)
    set(seeds ${feeds_seed_corpus}/readers)
    if(target STREQUAL "picture")
      set(seeds ${feeds_seed_corpus}/pictures)
    endif()
    add_executable(quarrowin_feed_${target}_fuzz
      ${CMAKE_CURRENT_LIST_DIR}/feed_${target}_fuzz.cpp
      ${CMAKE_CURRENT_LIST_DIR}/amf3_corpus_main.cpp)
    target_link_libraries(quarrowin_feed_${target}_fuzz PRIVATE quarrowin_promotion)
    quarrowin_warnings(quarrowin_feed_${target}_fuzz)
    add_test(NAME feed_${target}_fuzz COMMAND quarrowin_feed_${target}_fuzz ${seeds})
  endforeach()
endif()
