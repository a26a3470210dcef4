# Cold start of the installed level modules to their start screen's first frame,
# each measurement in a fresh process, against dlopen of an empty library.
add_library(quarrowin_bench_empty_module MODULE ${CMAKE_CURRENT_LIST_DIR}/empty_module.cpp)
set_target_properties(quarrowin_bench_empty_module PROPERTIES PREFIX "")
quarrowin_warnings(quarrowin_bench_empty_module)

add_executable(quarrowin_bench_module_load ${CMAKE_CURRENT_LIST_DIR}/module_load_bench.cpp)
target_link_libraries(quarrowin_bench_module_load PRIVATE quarrowin_host quarrowin_platform
  benchmark::benchmark ${CMAKE_DL_LIBS})
target_include_directories(quarrowin_bench_module_load PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(quarrowin_bench_module_load PRIVATE
  QUARROWIN_BIN_DIR="${QUARROWIN_BIN_DIR}")
add_dependencies(quarrowin_bench_module_load quarrowin_bench_empty_module Game1 Game41 Game81)
quarrowin_warnings(quarrowin_bench_module_load)
