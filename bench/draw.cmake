# One frame of drawing a 1,000-object tree into a 480 x 800 surface, against a plain
# fill of the same surface.
add_executable(quarrowin_bench_draw ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp)
target_link_libraries(quarrowin_bench_draw PRIVATE quarrowin_platform benchmark::benchmark_main)
target_include_directories(quarrowin_bench_draw PRIVATE ${PROJECT_SOURCE_DIR})
quarrowin_warnings(quarrowin_bench_draw)
