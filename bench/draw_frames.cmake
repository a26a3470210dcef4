# Frames of the running game drawn as the window draws them (only what changed,
# cached static art), against a plain blit of a 480 x 800 image.
add_executable(quarrowin_bench_draw_frames ${CMAKE_CURRENT_LIST_DIR}/draw_frames_bench.cpp)
target_link_libraries(quarrowin_bench_draw_frames PRIVATE quarrowin_app benchmark::benchmark)
add_dependencies(quarrowin_bench_draw_frames Game1 Game41 Game81)
quarrowin_warnings(quarrowin_bench_draw_frames)
