# Decoding of the feed's pictures: hostile ones against sound ones of the same size.
if(TARGET quarrowin_promotion)
  find_package(PNG REQUIRED)
  find_package(ZLIB REQUIRED)
  pkg_check_modules(BENCH_TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
  add_executable(quarrowin_bench_picture_decode ${CMAKE_CURRENT_LIST_DIR}/picture_decode_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/host/promotion/picture_fixtures.cpp)
  target_include_directories(quarrowin_bench_picture_decode PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(quarrowin_bench_picture_decode PRIVATE quarrowin_promotion PNG::PNG
    ZLIB::ZLIB PkgConfig::BENCH_TURBOJPEG benchmark::benchmark)
  quarrowin_warnings(quarrowin_bench_picture_decode)
endif()
