# Download of a 10 MiB module on loopback HTTPS, with and without its signature check.
if(TARGET quarrowin_test_https AND TARGET quarrowin_net)
  add_executable(quarrowin_bench_download ${CMAKE_CURRENT_LIST_DIR}/module_download_bench.cpp)
  target_link_libraries(quarrowin_bench_download PRIVATE quarrowin_net quarrowin_test_https
    benchmark::benchmark)
  quarrowin_warnings(quarrowin_bench_download)
endif()
