# The daily gift and the share and video rewards of the coins panel.
target_sources(quarrowin_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/daily_gift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gift_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_rewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_rewards.cpp
)
