# The blends book and the blend chooser (blends.py): the cards of the book's
# bottle buttons and the veil of a blend not yet learnt, the page arrows,
# and the chooser's panel and turning buttons. Each blend's small bottle for
# the book is made with its big one (bottles.py).
set(blends ${CMAKE_CURRENT_SOURCE_DIR}/blends.py)
set(blends_parts ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ${CMAKE_CURRENT_SOURCE_DIR}/hud.py)
foreach(state normal hover pressed)
  vl_asset_picture(gui/blends/card_${state}.png GENERATOR ${blends} ARGS card ${state} 120 150 SIZE 120 150
    DEPENDS ${blends_parts})
  foreach(way left right)
    vl_asset_picture(gui/blends/page_${way}_${state}.png GENERATOR ${blends} ARGS page ${way} ${state} 38 50
      SIZE 38 50 DEPENDS ${blends_parts})
    vl_asset_picture(gui/blends/turn_${way}_${state}.png GENERATOR ${blends} ARGS turn ${way} ${state} 56
      SIZE 56 56 DEPENDS ${blends_parts})
  endforeach()
endforeach()
foreach(way left right)
  vl_asset_picture(gui/blends/page_${way}_disabled.png GENERATOR ${blends} ARGS page ${way} disabled 38 50
    SIZE 38 50 DEPENDS ${blends_parts})
endforeach()
vl_asset_picture(gui/blends/veil.png GENERATOR ${blends} ARGS veil 64 112 SIZE 64 112 DEPENDS ${blends_parts})
vl_asset_picture(gui/blends/chooser.png GENERATOR ${blends} ARGS chooser 560 500 SIZE 560 500
  DEPENDS ${blends_parts})
# The info page's and the chooser's small plaques.
foreach(state normal hover pressed)
  vl_asset_picture(gui/blends/plaque_${state}.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py
    ARGS button ${state} 160 36 SIZE 160 36)
endforeach()
# The wine facts' dialog panel, wide enough for the bottle beside the text.
vl_asset_picture(gui/dialog/facts.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ARGS panel 560 360
  SIZE 560 360)
