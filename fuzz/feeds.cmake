# Fuzzing of the promotion feeds: the XML readers with the version comparison and the
# Base64 cache text, and the picture decoder with its scaling. With clang: libFuzzer
# builds (address and undefined sanitizers) in a nested project, each run for 20 s as a
# test. Without: the same targets built with the main compiler, replaying the seeds.
set(feeds_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/feeds)
set(feeds_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/feeds_fuzz)

if(QUARROWIN_LIBFUZZER)
  quarrowin_libfuzzer_project(quarrowin_feeds_fuzz ${CMAKE_CURRENT_LIST_DIR}/feeds_project
    ${feeds_fuzz_dir} feed_readers_fuzz feed_picture_fuzz)
endif()
foreach(target readers picture)
  set(seeds ${feeds_seed_corpus}/readers)
  if(target STREQUAL "picture")
    set(seeds ${feeds_seed_corpus}/pictures)
  endif()
  if(QUARROWIN_LIBFUZZER)
    quarrowin_fuzz_test(feed_${target}_fuzz ${feeds_fuzz_dir}/feed_${target}_fuzz 20 ${seeds})
  elseif(TARGET quarrowin_promotion)
    quarrowin_fuzz_replay(feed_${target}_fuzz ${CMAKE_CURRENT_LIST_DIR}/feed_${target}_fuzz.cpp
      ${seeds} quarrowin_promotion)
  endif()
endforeach()
