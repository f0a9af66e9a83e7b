# The title screen's floating pictures, the credits' scroll and the player
# chooser's plaques.
set(vl_floating ${CMAKE_CURRENT_SOURCE_DIR}/floating.py)
vl_asset_picture(gui/mainmenu/balloon_claret.png GENERATOR ${vl_floating} ARGS balloon claret 100 140 SIZE 100 140)
vl_asset_picture(gui/mainmenu/balloon_lavender.png GENERATOR ${vl_floating} ARGS balloon lavender 56 78 SIZE 56 78)
vl_asset_picture(gui/mainmenu/butterfly.png GENERATOR ${vl_floating} ARGS butterfly 50 40 SIZE 50 40)
vl_asset_picture(gui/mainmenu/bee.png GENERATOR ${vl_floating} ARGS bee 44 36 SIZE 44 36)

set(vl_credits ${CMAKE_CURRENT_SOURCE_DIR}/credits.py)
foreach(kind background frame)
  vl_asset_picture(gui/credits/${kind}.png GENERATOR ${vl_credits} ARGS ${kind} 1024 768 SIZE 1024 768
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
endforeach()

set(vl_chooser ${CMAKE_CURRENT_SOURCE_DIR}/chooser.py)
vl_asset_picture(gui/chooser/panel.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ARGS panel 520 440 SIZE 520 440)
foreach(state up chosen hover chosenhover)
  vl_asset_picture(gui/chooser/choice_${state}.png GENERATOR ${vl_chooser} ARGS choice ${state} 212 44 SIZE 212 44)
endforeach()
foreach(state normal hover pressed)
  vl_asset_picture(gui/mainmenu/nameband_${state}.png GENERATOR ${vl_chooser} ARGS band ${state} 204 50
    SIZE 204 50)
endforeach()
