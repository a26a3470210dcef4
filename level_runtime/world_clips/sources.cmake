# World clip kinds and the scroll bar, built into the level runtime library.
set(QUARROWIN_WORLD_CLIP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../scroll_bar_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pickup_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_wheel_puzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reveal_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/click_reveal_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_receiver_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flag_visible_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/press_count_puzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swap_puzzle.cpp
)
if(TARGET quarrowin_level_runtime)
  target_sources(quarrowin_level_runtime PRIVATE ${QUARROWIN_WORLD_CLIP_SOURCES})
endif()
