# The host's side of the promotion feeds: the new-game panel, the out-now button, the
# more-games links and the update notice.
target_sources(quarrowin_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/new_game_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_game_promotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_notice.cpp
)
target_link_libraries(quarrowin_host PUBLIC quarrowin_promotion)
