# quarrowin-icon: draws the game's icon into an icon theme folder at build time; not
# installed itself (packaging/ installs what it draws).
add_executable(quarrowin-icon ${CMAKE_CURRENT_LIST_DIR}/icon_tool.cpp)
target_link_libraries(quarrowin-icon PRIVATE quarrowin_host quarrowin_platform)
quarrowin_warnings(quarrowin-icon)
