# Fuzzing of the check of downloaded modules: the signature file, the module taken in
# pieces against it, and the record of versions. With clang: a libFuzzer build (address
# and undefined sanitizers) in a nested project, run for 20 s as a test. Without: the
# same target built with the main compiler, replaying the seeds.
set(module_check_seed_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/module_check)

if(QUARROWIN_LIBFUZZER)
  include(ExternalProject)
  set(module_check_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/module_check_fuzz)
  ExternalProject_Add(quarrowin_module_check_fuzz
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/module_check_project
    BINARY_DIR ${module_check_fuzz_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUARROWIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${module_check_fuzz_dir}/module_check_fuzz)
  # New inputs go to a corpus in the build folder; the committed seeds are only read.
  file(MAKE_DIRECTORY ${module_check_fuzz_dir}/corpus)
  add_test(NAME module_check_fuzz
           COMMAND ${module_check_fuzz_dir}/module_check_fuzz -max_total_time=20 -timeout=10
                   -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
                   ${module_check_fuzz_dir}/corpus ${module_check_seed_corpus})
elseif(TARGET quarrowin_net)
  add_executable(quarrowin_module_check_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/module_check_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/amf3_corpus_main.cpp)
  target_link_libraries(quarrowin_module_check_fuzz PRIVATE quarrowin_net)
  quarrowin_warnings(quarrowin_module_check_fuzz)
  add_test(NAME module_check_fuzz COMMAND quarrowin_module_check_fuzz ${module_check_seed_corpus})
endif()
