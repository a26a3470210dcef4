# Loading an installed level module to its start screen, against dlopen of an
# empty library.
add_library(quarrowin_bench_empty_module MODULE ${CMAKE_CURRENT_LIST_DIR}/empty_module.cpp)
set_target_properties(quarrowin_bench_empty_module PROPERTIES PREFIX "")
quarrowin_warnings(quarrowin_bench_empty_module)

add_executable(quarrowin_bench_module_load ${CMAKE_CURRENT_LIST_DIR}/module_load_bench.cpp)
target_link_libraries(quarrowin_bench_module_load PRIVATE quarrowin_engine quarrowin_amf3
  benchmark::benchmark ${CMAKE_DL_LIBS})
target_compile_definitions(quarrowin_bench_module_load PRIVATE
  QUARROWIN_BIN_DIR="${QUARROWIN_BIN_DIR}")
add_dependencies(quarrowin_bench_module_load quarrowin_bench_empty_module Game41)
quarrowin_warnings(quarrowin_bench_module_load)
