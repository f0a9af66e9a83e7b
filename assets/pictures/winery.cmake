# The production screen (winery.py, winery/): the hall, the empty bottle of
# a winery without a blend, the board of the logo sign, the plaques of the
# three kinds of work, the glow that calls for the grape selection, the
# hire-or-play panel and the awards' frames.
set(winery ${CMAKE_CURRENT_SOURCE_DIR}/winery.py)
set(winery_deps ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ${CMAKE_CURRENT_SOURCE_DIR}/guild.py)
vl_asset_picture(gui/winery/bg.png GENERATOR ${winery} ARGS bg 1024 768 SIZE 1024 768 DEPENDS ${winery_deps})
vl_asset_picture(gui/winery/noblend.png GENERATOR ${winery} ARGS noblend 160 480 SIZE 160 480)
vl_asset_picture(gui/winery/billboard.png GENERATOR ${winery} ARGS billboard 130 95 SIZE 130 95)
foreach(work vineyard selecting press)
  foreach(state up over down)
    vl_asset_picture(gui/winery/${work}_${state}.png GENERATOR ${winery} ARGS work ${work} ${state} 120
      SIZE 120 120)
  endforeach()
endforeach()
vl_asset_picture(gui/winery/hirepanel.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ARGS panel 480 420
  SIZE 480 420)
foreach(kind quality quantity)
  vl_asset_picture(awards/${kind}frame.png GENERATOR ${winery} ARGS award ${kind} 500 380 SIZE 500 380
    DEPENDS ${winery_deps})
endforeach()
set(glow ${CMAKE_CURRENT_BINARY_DIR}/winery/selecting_highlight/glow.svg)
add_custom_command(OUTPUT ${glow}
  COMMAND ${VL_PYTHON} ${winery} glow 200 --out ${glow}
  DEPENDS ${winery} ${VL_PICTURE_TOOLS}
  VERBATIM)
vl_asset_animation(gui/winery/selecting_highlight DESCRIPTION ${CMAKE_CURRENT_SOURCE_DIR}/winery/selecting_highlight.xml
  SIZE 200 200 FRAMES ${glow} XML DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/winery/selecting_highlight.lua)
