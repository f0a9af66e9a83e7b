# The combining game's press (combining.py, combining/): the cellar, the
# frame round the grid for 3, 4 and 5 grapes, the piston, the press box and
# funnel, the gauge, the recipe card, the production sign, the clock's
# plaque, the buttons, the cursors, and the animations of the combo lamps,
# the speed-up and the production bonus.
set(combining ${CMAKE_CURRENT_SOURCE_DIR}/combining.py)
set(combining_deps ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
set(combining_anims ${CMAKE_CURRENT_SOURCE_DIR}/combining)
function(vl_press_picture name width height)
  vl_asset_picture(minigame3/${name}.png GENERATOR ${combining} ARGS ${ARGN} SIZE ${width} ${height}
    DEPENDS ${combining_deps})
endfunction()

foreach(entry "background background" "background_right_back right_back" "background_right right"
              "front_plate front_plate" "squasher_body squasher_body")
  separate_arguments(entry)
  list(GET entry 0 name)
  list(GET entry 1 kind)
  vl_press_picture(${name} 1024 768 ${kind} 1024 768)
endforeach()
foreach(count 3 4 5)
  vl_press_picture(background_left${count} 1024 768 left 1024 768 ${count})
endforeach()
vl_press_picture(piston_squasher 860 24 piston_squasher 860 24)
vl_press_picture(piston_head 60 64 piston_head 60 64)
vl_press_picture(squasher_gear 132 132 gear 132 132)
vl_press_picture(squasher_disk 44 44 disk 44 44)
vl_press_picture(chimney 70 56 chimney 70 56)
vl_press_picture(chimney_stick 30 262 chimney_stick 30 262)
vl_press_picture(funnel_back 96 56 funnel_back 96 56)
vl_press_picture(funnel_front 200 90 funnel_front 200 90)
vl_press_picture(pressure_back 252 250 pressure_back 252 250)
vl_press_picture(pressure_frame 252 250 pressure_frame 252 250)
vl_press_picture(pressure_pointer 22 140 pressure_pointer 22 140)
vl_press_picture(square 60 60 square 60 60)
vl_press_picture(highlight 60 60 highlight 60 60)
vl_press_picture(blend_pattern_blank 380 260 pattern 380 260)
vl_press_picture(production_meter 260 250 meter 260 250)
vl_press_picture(blank_star 24 24 star 24 24 blank)
vl_press_picture(full_star 24 24 star 24 24 full)
vl_press_picture(clock_back 900 140 clock_back 900 140)
vl_press_picture(button_exit 104 44 plaque 104 44 claret)
vl_press_picture(button_skip 190 46 plaque 190 46 gold)
vl_press_picture(tutorial_note 300 260 note 300 260)
vl_press_picture(fx/puff 48 48 puff 48 48)
vl_press_picture(fx/drop 10 14 drop 10 14)
# The empty pointer (the swap pointer and the lesson's hand are the
# selecting game's, selecting.cmake).
vl_asset_picture(cursor/nocursor.png GENERATOR ${combining} ARGS nocursor 32 32 SIZE 32 32)

# An animation's frame printed by combining.py into the build folder.
function(vl_press_frame svg)
  add_custom_command(OUTPUT ${svg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/combining
    COMMAND ${VL_PYTHON} ${combining} ${ARGN} --out ${svg}
    DEPENDS ${combining} ${combining_deps} ${VL_PICTURE_TOOLS}
    VERBATIM)
endfunction()

# The five combo lamps share "combo.xml" (On, Off); each has its own sheet,
# "combo1" green to "combo5" red, the first also packed as "combo".
set(n 0)
foreach(colour 6FBF3A B5C93A E8C93A E8903A D9402E)
  math(EXPR n "${n} + 1")
  set(frame ${CMAKE_CURRENT_BINARY_DIR}/combining/lamp${n}/lamp.svg)
  vl_press_frame(${frame} lamp 30 30 ${colour})
  vl_asset_animation(minigame3/combo${n} DESCRIPTION ${combining_anims}/combo.xml SIZE 30 30 FRAMES ${frame} XML
    DEPENDS ${combining_anims}/combo.lua)
  if(n EQUAL 1)
    vl_asset_animation(minigame3/combo DESCRIPTION ${combining_anims}/combo.xml SIZE 30 30 FRAMES ${frame} XML
      DEPENDS ${combining_anims}/combo.lua)
  endif()
endforeach()

set(frames)
foreach(n 0 1 2 3 4 5)
  set(frame ${CMAKE_CURRENT_BINARY_DIR}/combining/speed/speed${n}.svg)
  vl_press_frame(${frame} speed 160 160 ${n})
  list(APPEND frames ${frame})
endforeach()
vl_asset_animation(minigame3/speedanim DESCRIPTION ${combining_anims}/speedanim.xml SIZE 160 160 FRAMES ${frames} XML
  DEPENDS ${combining_anims}/speedanim.lua)

set(frame ${CMAKE_CURRENT_BINARY_DIR}/combining/bonus/bonus.svg)
vl_press_frame(${frame} bonus 200 200)
vl_asset_animation(minigame3/prodbonusanim DESCRIPTION ${combining_anims}/prodbonusanim.xml SIZE 200 200
  FRAMES ${frame} XML DEPENDS ${combining_anims}/prodbonusanim.lua)
