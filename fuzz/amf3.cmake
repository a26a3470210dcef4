# AMF 3 codec fuzzing: the decoder on any bytes (read, write back, read again,
# the same graph) and the encoder on any value graph (what it writes reads back
# and writes the same bytes). With clang: libFuzzer builds (address and
# undefined sanitizers) in a nested project, each run for 30 s as a test.
# Without: the same targets built with the main compiler, replaying the seeds.
set(amf3_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/amf3_fuzz)

if(QUARROWIN_LIBFUZZER)
  quarrowin_libfuzzer_project(quarrowin_amf3_fuzz ${CMAKE_CURRENT_LIST_DIR}/amf3_project
    ${amf3_fuzz_dir} amf3_decode_fuzz amf3_encode_fuzz)
endif()
foreach(target decode encode)
  set(seeds ${CMAKE_CURRENT_LIST_DIR}/corpus/amf3)
  if(target STREQUAL "encode")
    set(seeds ${CMAKE_CURRENT_LIST_DIR}/corpus/amf3_encode)
  endif()
  if(QUARROWIN_LIBFUZZER)
    quarrowin_fuzz_test(amf3_${target}_fuzz ${amf3_fuzz_dir}/amf3_${target}_fuzz 30 ${seeds})
  else()
    quarrowin_fuzz_replay(amf3_${target}_fuzz ${CMAKE_CURRENT_LIST_DIR}/amf3_${target}_fuzz.cpp
      ${seeds} quarrowin_amf3)
  endif()
endforeach()
