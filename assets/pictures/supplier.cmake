# The supplier's shop (supplier.py): its room with the boards of the stock
# list and the cart, the cards of its offer and cart rows and of the
# inventory tab's supply rows, the sliders' thumbs, the round return button,
# the amount field and the add button's plaque, the bobbing scroll arrows,
# and every supply's picture: 96 pixels in the shop, 64 ("_inv") in the
# inventory tab, where that picture tells a supply from a seed. The supplies
# are those data/suppliers.xml sells.
set(supplier ${CMAKE_CURRENT_SOURCE_DIR}/supplier.py)
set(supplier_parts ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
# The room is drawn whole and cut in two: the background (the upper 512
# rows, which the career holds in video memory all game long) and the
# counter below it.
vl_asset_picture(gui/supplier/bg.png GENERATOR ${supplier} ARGS room 1024 768 0 512 SIZE 1024 512
  DEPENDS ${supplier_parts})
vl_asset_picture(gui/supplier/counter.png GENERATOR ${supplier} ARGS room 1024 768 512 256 SIZE 1024 256
  DEPENDS ${supplier_parts})
vl_asset_picture(gui/supplier/inventory_frame.png GENERATOR ${supplier} ARGS card offer 136 196 SIZE 136 196)
vl_asset_picture(gui/supplier/totals_frame.png GENERATOR ${supplier} ARGS card cart 164 126 SIZE 164 126)
vl_asset_picture(gui/main/supplylot_frame.png GENERATOR ${supplier} ARGS card lot 86 118 SIZE 86 118)
vl_asset_picture(gui/supplier/inventory_scrollbar.png GENERATOR ${supplier} ARGS thumb 13 64 SIZE 13 64)
vl_asset_picture(gui/supplier/total_scrollbar.png GENERATOR ${supplier} ARGS thumb 11 56 SIZE 11 56)
vl_asset_picture(gui/supplier/amount_field.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ARGS field 52 28
  SIZE 52 28)
foreach(state normal hover pressed)
  vl_asset_picture(gui/supplier/add_${state}.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py
    ARGS button ${state} 68 34 SIZE 68 34)
endforeach()
foreach(state up over down)
  vl_asset_picture(gui/supplier/return_${state}.png GENERATOR ${supplier} ARGS return ${state} 36 SIZE 36 36)
endforeach()
foreach(direction up down)
  set(frame ${CMAKE_CURRENT_BINARY_DIR}/supplier/arrow_${direction}/arrow_${direction}.svg)
  add_custom_command(OUTPUT ${frame}
    COMMAND ${VL_PYTHON} ${supplier} arrow ${direction} 30 24 --out ${frame}
    DEPENDS ${supplier} ${VL_PICTURE_TOOLS}
    VERBATIM)
  vl_asset_animation(gui/supplier/arrow_${direction} DESCRIPTION ${CMAKE_CURRENT_SOURCE_DIR}/supplier/arrow_${direction}.xml
    SIZE 30 24 FRAMES ${frame} XML DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/supplier/arrow.lua)
endforeach()
file(STRINGS ${CMAKE_SOURCE_DIR}/assets/data/suppliers.xml vl_supply_lines REGEX "<supplies ")
set(vl_supplies)
foreach(line ${vl_supply_lines})
  string(REGEX MATCHALL "[a-z_]+=" names "${line}")
  foreach(name ${names})
    string(REPLACE "=" "" name ${name})
    list(APPEND vl_supplies ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES vl_supplies)
foreach(name ${vl_supplies})
  vl_asset_picture(supply/${name}.png GENERATOR ${supplier} ARGS supply ${name} 96 SIZE 96 96)
  vl_asset_picture(supply/${name}_inv.png GENERATOR ${supplier} ARGS supply ${name} 64 SIZE 64 64)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/data/suppliers.xml)
