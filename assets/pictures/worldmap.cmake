# The world map (worldmap.py, geography.py, worldmap/): the map, each place's
# country picture, stamp animation and stamp mask, the train and plane
# tickets and the traveller's animations. Places and positions come from
# data/worldmap.xml; the sizes below are each country's box on the map
# ("worldmap.py layout"), which the generator checks against the file.
set(worldmap ${CMAKE_CURRENT_SOURCE_DIR}/worldmap.py)
set(worldmap_xml ${CMAKE_SOURCE_DIR}/assets/data/worldmap.xml)
set(worldmap_parts ${CMAKE_CURRENT_SOURCE_DIR}/geography.py ${worldmap_xml})
set(worldmap_anims ${CMAKE_CURRENT_SOURCE_DIR}/worldmap)

# An SVG frame of an animation, printed by worldmap.py into the build folder.
function(vl_worldmap_frame svg)
  add_custom_command(OUTPUT ${svg}
    COMMAND ${VL_PYTHON} ${worldmap} ${ARGN} --out ${svg}
    DEPENDS ${worldmap} ${worldmap_parts} ${VL_PICTURE_TOOLS}
    VERBATIM)
endfunction()

vl_asset_picture(gui/worldmap/bg.png GENERATOR ${worldmap} ARGS bg ${worldmap_xml} 1024 768 SIZE 1024 768
  DEPENDS ${worldmap_parts})
foreach(entry "italy 250 284" "france 299 266" "germany 194 208" "portugal 79 146" "south_africa 184 161")
  separate_arguments(entry)
  list(GET entry 0 place)
  list(GET entry 1 width)
  list(GET entry 2 height)
  vl_asset_picture(gui/worldmap/country_${place}.png GENERATOR ${worldmap}
    ARGS country ${worldmap_xml} ${place} ${width} ${height} SIZE ${width} ${height} DEPENDS ${worldmap_parts})
  set(frame ${CMAKE_CURRENT_BINARY_DIR}/worldmap/stamp_${place}/stamp.svg)
  vl_worldmap_frame(${frame} stamp ${place} 128 112)
  vl_asset_animation(gui/worldmap/stamp_${place} DESCRIPTION ${worldmap_anims}/stamp.xml SIZE 128 112
    FRAMES ${frame} XML DEPENDS ${worldmap_anims}/stamp.lua)
  vl_asset_picture(gui/worldmap/stamp_${place}_hit.png GENERATOR ${worldmap} ARGS stamp_hit ${place} 128 112
    SIZE 128 112 DEPENDS ${worldmap_parts})
endforeach()

foreach(vehicle train plane)
  vl_asset_picture(gui/worldmap/ticket_${vehicle}.png GENERATOR ${worldmap} ARGS ticket ${vehicle} 244 96
    SIZE 244 96 DEPENDS ${worldmap_parts})
  set(frames)
  foreach(n 1 2 3 4 5 6 7 8)
    math(EXPR index "${n} - 1")
    set(frame ${CMAKE_CURRENT_BINARY_DIR}/worldmap/travel_${vehicle}/${vehicle}${n}.svg)
    vl_worldmap_frame(${frame} travel ${vehicle} ${index} 172 172)
    list(APPEND frames ${frame})
  endforeach()
  vl_asset_animation(gui/worldmap/anim/travel_${vehicle} DESCRIPTION ${worldmap_anims}/travel_${vehicle}.xml
    SIZE 172 172 FRAMES ${frames} XML DEPENDS ${worldmap_anims}/travel.lua)
endforeach()
