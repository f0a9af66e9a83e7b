# The cellar (cellar.py, cellar/): its vault, the stock list's and the
# cart's panels with their scroll bars' grooves and thumbs, the cards of a
# lot for sale and of a lot in the cart, the amount's box, the add and
# return buttons, the cart buttons' plaques and their disabled pictures, the
# four scroll arrows, and the inventory's frame of a lot.
set(cellar ${CMAKE_CURRENT_SOURCE_DIR}/cellar.py)
set(cellar_parts ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ${CMAKE_CURRENT_SOURCE_DIR}/guild.py)
function(vl_cellar_picture name width height)
  vl_asset_picture(${name} GENERATOR ${cellar} ARGS ${ARGN} SIZE ${width} ${height} DEPENDS ${cellar_parts})
endfunction()

vl_cellar_picture(gui/cellar/bg.png 1024 768 bg 1024 768)
vl_cellar_picture(gui/cellar/sell_wines.png 630 300 stockpanel 630 300)
vl_cellar_picture(gui/cellar/totals.png 290 440 cartpanel 290 440)
vl_cellar_picture(gui/cellar/wines_scrollbar.png 80 11 thumb horizontal 80 11)
vl_cellar_picture(gui/cellar/totals_scrollbar.png 11 70 thumb vertical 11 70)
vl_cellar_picture(gui/cellar/sell_wines_frame.png 141 215 lotcard 141 215)
vl_cellar_picture(gui/cellar/total_frames.png 221 110 cartcard 221 110)
vl_cellar_picture(gui/cellar/amount.png 66 30 amountbox 66 30)
vl_cellar_picture(gui/cellar/remove.png 24 24 remove 24)
vl_cellar_picture(buttons/add.png 60 36 add 60 36)
vl_cellar_picture(gui/cellar/sell_disabled.png 150 46 disabled wood 150 46)
vl_cellar_picture(gui/cellar/remove_all_disabled.png 150 46 disabled claret 150 46)
vl_asset_picture(gui/cellar/sell.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/guild.py ARGS plaque guild 150 46
  SIZE 150 46)
vl_asset_picture(gui/cellar/remove_all.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/guild.py ARGS plaque later 150 46
  SIZE 150 46)
vl_asset_picture(gui/cellar/plaque_shadow.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/guild.py ARGS shadow 150 46
  SIZE 150 46)
vl_cellar_picture(gui/main/winelot_frame.png 86 120 winelot 86 120)

# The scroll arrows: a plaque at rest and lit, nudged by the frames.
foreach(direction left right up down)
  set(frames)
  foreach(state normal lit)
    set(name arrow_${direction})
    if(state STREQUAL "lit")
      set(name arrow_${direction}_lit)
    endif()
    set(frame ${CMAKE_CURRENT_BINARY_DIR}/cellar/${direction}/${name}.svg)
    add_custom_command(OUTPUT ${frame}
      COMMAND ${VL_PYTHON} ${cellar} arrow ${direction} ${state} 28 24 --out ${frame}
      DEPENDS ${cellar} ${VL_PICTURE_TOOLS}
      VERBATIM)
    list(APPEND frames ${frame})
  endforeach()
  vl_asset_animation(gui/cellar/arrow_${direction} DESCRIPTION ${CMAKE_CURRENT_SOURCE_DIR}/cellar/arrow_${direction}.xml
    SIZE 28 24 FRAMES ${frames} XML DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cellar/arrow.lua)
endforeach()
