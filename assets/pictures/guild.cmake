# The guild (guild.py): its hall, the dialogue box with the member's two
# tabs, the wooden plaques of its buttons and their shadow, and each
# country's guild member.
set(guild ${CMAKE_CURRENT_SOURCE_DIR}/guild.py)
set(guild_parts ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
vl_asset_picture(gui/memberguild/bg.png GENERATOR ${guild} ARGS bg 1024 768 SIZE 1024 768 DEPENDS ${guild_parts})
vl_asset_picture(gui/memberguild/dialogue_box.png GENERATOR ${guild} ARGS box 471 340 SIZE 471 340
  DEPENDS ${guild_parts})
vl_asset_picture(gui/memberguild/name_tab.png GENERATOR ${guild} ARGS tab name 250 56 SIZE 250 56)
vl_asset_picture(gui/memberguild/request_tab.png GENERATOR ${guild} ARGS tab request 112 44 SIZE 112 44)
vl_asset_picture(buttons/guild.png GENERATOR ${guild} ARGS plaque guild 180 48 SIZE 180 48)
vl_asset_picture(buttons/maybe_later.png GENERATOR ${guild} ARGS plaque later 180 48 SIZE 180 48)
vl_asset_picture(buttons/guild_shadow.png GENERATOR ${guild} ARGS shadow 180 48 SIZE 180 48)
foreach(country italy france germany portugal south_africa)
  vl_asset_picture(guildmembers/${country}.png GENERATOR ${guild} ARGS member ${country} 430 640 SIZE 430 640)
endforeach()

# The legendary bottle (vinoultimae.py): fifteen pieces, each an animation
# of its resting frame and five lit ones, whose registration point places
# the piece's box in the bottle's box; and the bottle's faint outline that
# the pieces are laid on.
set(vino ${CMAKE_CURRENT_SOURCE_DIR}/vinoultimae.py)
set(vino_work ${CMAKE_CURRENT_BINARY_DIR}/vinoultimae)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vino})
execute_process(COMMAND ${VL_PYTHON} ${vino} layout OUTPUT_VARIABLE vino_layout COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" vino_layout "${vino_layout}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/vinoultimae/piece.lua ${vino_work}/piece.lua COPYONLY)
foreach(line ${vino_layout})
  if(line STREQUAL "")
    continue()
  endif()
  separate_arguments(entry UNIX_COMMAND "${line}")
  list(GET entry 0 piece)
  list(GET entry 4 width)
  list(GET entry 5 height)
  set(frames)
  foreach(n 0 1 2 3 4 5)
    set(frame ${vino_work}/piece${piece}/f${n}.svg)
    add_custom_command(OUTPUT ${frame}
      COMMAND ${VL_PYTHON} ${vino} frame ${piece} ${n} --out ${frame}
      DEPENDS ${vino} ${VL_PICTURE_TOOLS}
      VERBATIM)
    list(APPEND frames ${frame})
  endforeach()
  set(description ${vino_work}/piece${piece}.xml)
  add_custom_command(OUTPUT ${description}
    COMMAND ${VL_PYTHON} ${vino} description ${piece} --out ${description}
    DEPENDS ${vino}
    VERBATIM)
  vl_asset_animation(vinoultimae/piece${piece} DESCRIPTION ${description} SIZE ${width} ${height}
    FRAMES ${frames} XML DEPENDS ${vino_work}/piece.lua)
endforeach()
vl_asset_picture(vinoultimae/outline.png GENERATOR ${vino} ARGS outline 220 480 SIZE 220 480)
# The round button that leaves the guild, up, under the pointer and pressed.
foreach(state up over down)
  vl_asset_picture(gui/memberguild/close_${state}.png GENERATOR ${guild} ARGS closer ${state} 48 SIZE 48 48)
endforeach()
# The legendary wine's panel.
vl_asset_picture(gui/vinoultimae/panel.png GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/gui.py ARGS panel 620 620 SIZE 620 620)
# The goals page's button that shows the legendary wine: the whole bottle in
# small, up, under the pointer and pressed.
foreach(state up over down)
  vl_asset_picture(buttons/vino_ultimae_${state}.png GENERATOR ${vino} ARGS icon ${state} 64 130 SIZE 64 130)
endforeach()
