# Fuzzing of the check of downloaded modules: the signature file, the module taken in
# pieces against it, and the record of versions. With clang: a libFuzzer build (address
# and undefined sanitizers) in a nested project, run for 20 s as a test. Without: the
# same target built with the main compiler, replaying the seeds.
set(module_check_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/module_check)
set(module_check_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/module_check_fuzz)

if(QUARROWIN_LIBFUZZER)
  quarrowin_libfuzzer_project(quarrowin_module_check_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/module_check_project ${module_check_fuzz_dir} module_check_fuzz)
  quarrowin_fuzz_test(module_check_fuzz ${module_check_fuzz_dir}/module_check_fuzz 20
    ${module_check_seed_corpus})
elseif(TARGET quarrowin_net)
  quarrowin_fuzz_replay(module_check_fuzz ${CMAKE_CURRENT_LIST_DIR}/module_check_fuzz.cpp
    ${module_check_seed_corpus} quarrowin_net)
endif()
