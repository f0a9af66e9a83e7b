# The HUD's inventory and wineries tabs (stock.py): each country's card on
# the wineries list, at rest ("active"), greyed where the player has no
# winery ("disabled"), lit and pressed; the inventory's list buttons and
# the round "back" button; the tick of an ingredient the stock covers.
set(stock ${CMAKE_CURRENT_SOURCE_DIR}/stock.py)
set(stock_deps ${CMAKE_CURRENT_SOURCE_DIR}/worldmap.py ${CMAKE_CURRENT_SOURCE_DIR}/geography.py)
foreach(place italy germany south_africa portugal france usa)
  vl_asset_picture(buttons/wineries/${place}active.png GENERATOR ${stock} ARGS country ${place} normal 112 124
    SIZE 112 124 DEPENDS ${stock_deps})
  vl_asset_picture(buttons/wineries/${place}disabled.png GENERATOR ${stock} ARGS country ${place} disabled 112 124
    SIZE 112 124 DEPENDS ${stock_deps})
  foreach(state hover pressed)
    vl_asset_picture(buttons/wineries/${place}_${state}.png GENERATOR ${stock}
      ARGS country ${place} ${state} 112 124 SIZE 112 124 DEPENDS ${stock_deps})
  endforeach()
endforeach()
foreach(state normal hover pressed)
  foreach(list wines supplies)
    vl_asset_picture(gui/inventory/show_${list}_${state}.png GENERATOR ${stock} ARGS listbutton ${list} ${state} 280 104
      SIZE 280 104)
  endforeach()
  vl_asset_picture(gui/inventory/back_${state}.png GENERATOR ${stock} ARGS back ${state} 64 SIZE 64 64)
endforeach()
vl_asset_picture(gui/wineries/supplied.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/hud.py ARGS tick 22 SIZE 22 22)
