# One engine frame tick of a 1,000-object tree against a plain loop over as many objects.
add_executable(quarrowin_bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(quarrowin_bench_engine PRIVATE quarrowin_engine benchmark::benchmark_main)
target_include_directories(quarrowin_bench_engine PRIVATE ${PROJECT_SOURCE_DIR})
quarrowin_warnings(quarrowin_bench_engine)
