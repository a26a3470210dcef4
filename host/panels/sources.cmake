# The coins panel, the cost panels' parts, the pause popup and the exit panel, and the
# order all overlays stack in.
target_sources(quarrowin_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/coins_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlay_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/house_adverts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../services/pause_and_exit.cpp
)
