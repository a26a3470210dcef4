# quarrowin-sign: makes the module signing keys and signs level modules for the file storage.
add_executable(quarrowin-sign ${CMAKE_CURRENT_LIST_DIR}/sign_tool.cpp)
target_link_libraries(quarrowin-sign PRIVATE quarrowin_net)
quarrowin_warnings(quarrowin-sign)
