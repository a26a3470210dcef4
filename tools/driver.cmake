# The scripted driver: plays a script against the real program on virtual time.
add_library(quarrowin_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/driver/script_driver.cpp)
target_link_libraries(quarrowin_driver PUBLIC quarrowin_engine quarrowin_amf3)
target_include_directories(quarrowin_driver PUBLIC ${PROJECT_SOURCE_DIR})
quarrowin_warnings(quarrowin_driver)
