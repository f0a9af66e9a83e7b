# The country scenes (scenes.py, buildings.py, landscapes.py): per country its
# sky (a JPEG that repeats across), its landscape and each building's
# pictures up, under the pointer, pressed and its click mask; the frame of
# the country's name and the buildings' name labels, shared by all.
find_program(VL_CJPEG cjpeg REQUIRED)
set(scenes ${CMAKE_CURRENT_SOURCE_DIR}/scenes.py)
set(scene_parts ${CMAKE_CURRENT_SOURCE_DIR}/buildings.py ${CMAKE_CURRENT_SOURCE_DIR}/landscapes.py)
foreach(country italy france germany portugal south_africa)
  vl_asset_add(scenes/${country}/bg_sky.jpg
    COMMAND ${VL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/render.py --rsvg ${VL_RSVG_CONVERT} --cjpeg ${VL_CJPEG}
            --size 1024 512 --out ${VL_ASSET_OUTPUT_DIR}/scenes/${country}/bg_sky.jpg --generator ${scenes} sky ${country}
    DEPENDS ${scenes} ${VL_PICTURE_TOOLS})
  vl_asset_picture(scenes/${country}/bg.png GENERATOR ${scenes} ARGS bg ${country} SIZE 1024 768
    DEPENDS ${scene_parts})
  foreach(building winery cellar guild supplier port)
    foreach(state up over down hit)
      vl_asset_picture(scenes/${country}/${building}_${state}.png GENERATOR ${scenes}
        ARGS building ${country} ${building} ${state} SIZE 1024 768 DEPENDS ${scene_parts})
    endforeach()
  endforeach()
endforeach()
vl_asset_picture(scenes/nameframe.png GENERATOR ${scenes} ARGS nameframe SIZE 200 50 DEPENDS ${scene_parts})
foreach(building winery cellar guild supplier port)
  vl_asset_picture(scenes/labels/${building}.png GENERATOR ${scenes} ARGS label ${building} SIZE 180 44
    DEPENDS ${scene_parts})
endforeach()

# The career's badges of a new and an accepted request, the tutorial's wide
# panel and the panel of the best-price tooltip (career.py).
set(career ${CMAKE_CURRENT_SOURCE_DIR}/career.py)
foreach(badge new accepted)
  vl_asset_picture(gui/worldmap/${badge}.png GENERATOR ${career} ARGS ${badge} 48 SIZE 48 48
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
endforeach()
vl_asset_picture(gui/tutorial/bg_h.png GENERATOR ${career} ARGS tutorial 600 240 SIZE 600 240
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
# The tutorial's tall panel, its note beside a control and its arrows.
vl_asset_picture(gui/tutorial/bg_v.png GENERATOR ${career} ARGS tutorial 300 420 SIZE 300 420
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
vl_asset_picture(gui/tutorial/bg_tooltip.png GENERATOR ${career} ARGS note 300 140 SIZE 300 140)
foreach(direction up down)
  vl_asset_picture(gui/tutorial/arrow_${direction}.png GENERATOR ${career} ARGS arrow ${direction} 48 64 SIZE 48 64)
endforeach()
foreach(direction left right)
  vl_asset_picture(gui/tutorial/arrow_${direction}.png GENERATOR ${career} ARGS arrow ${direction} 64 48 SIZE 64 48)
endforeach()
vl_asset_picture(gui/main/bestprice.png GENERATOR ${career} ARGS bestprice 176 84 SIZE 176 84
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
