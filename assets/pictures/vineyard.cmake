# The vineyard game (vineyard.py, vineyard/): the hillside and what stands
# before the rows, a row's pictures and animations in one 300 x 400 box,
# the need icons, the ripening card, the tool rack's buttons, the tools on
# the pointer, the tutorial's hand, the pause plaque, the effects'
# particles and the worker with each of his tools.
set(vineyard ${CMAKE_CURRENT_SOURCE_DIR}/vineyard.py)
set(vineyard_deps ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
set(vineyard_anims ${CMAKE_CURRENT_SOURCE_DIR}/vineyard)
vl_asset_picture(minigame1/background.png GENERATOR ${vineyard} ARGS background SIZE 1024 768 DEPENDS ${vineyard_deps})
vl_asset_picture(minigame1/front_overlay.png GENERATOR ${vineyard} ARGS front_overlay SIZE 1024 768
  DEPENDS ${vineyard_deps})
foreach(picture seedbed bgseedbed)
  vl_asset_picture(minigame1/${picture}.png GENERATOR ${vineyard} ARGS ${picture} SIZE 300 400 DEPENDS ${vineyard_deps})
endforeach()
foreach(stage 1 2 3)
  vl_asset_picture(minigame1/stage_${stage}.png GENERATOR ${vineyard} ARGS stage ${stage} SIZE 300 400
    DEPENDS ${vineyard_deps})
endforeach()
vl_asset_picture(minigame1/sign.png GENERATOR ${vineyard} ARGS sign 80 64 SIZE 80 64 DEPENDS ${vineyard_deps})
foreach(need water seeds fertilizer hoe trim)
  vl_asset_picture(minigame1/icons/${need}.png GENERATOR ${vineyard} ARGS icon ${need} 34 SIZE 34 34
    DEPENDS ${vineyard_deps})
  vl_asset_picture(minigame1/cursors/${need}.png GENERATOR ${vineyard} ARGS cursor ${need} 48 SIZE 48 48
    DEPENDS ${vineyard_deps})
  vl_asset_picture(minigame1/cursors/sprite_${need}.png GENERATOR ${vineyard} ARGS hand 64 ${need} SIZE 64 64
    DEPENDS ${vineyard_deps})
endforeach()
vl_asset_picture(minigame1/icons/queued.png GENERATOR ${vineyard} ARGS queued 34 SIZE 34 34 DEPENDS ${vineyard_deps})
vl_asset_picture(minigame1/grapes_frame.png GENERATOR ${vineyard} ARGS grapes_frame 146 78 SIZE 146 78
  DEPENDS ${vineyard_deps})
foreach(tool water grapeseeds fertilizer scissors hoe)
  vl_asset_picture(minigame1/tools/${tool}.png GENERATOR ${vineyard} ARGS tool ${tool} up 96 64 SIZE 96 64
    DEPENDS ${vineyard_deps})
  foreach(state over down)
    vl_asset_picture(minigame1/tools/${tool}_${state}.png GENERATOR ${vineyard} ARGS tool ${tool} ${state} 96 64
      SIZE 96 64 DEPENDS ${vineyard_deps})
  endforeach()
endforeach()
vl_asset_picture(minigame1/button_exit.png GENERATOR ${vineyard} ARGS exit up 88 40 SIZE 88 40 DEPENDS ${vineyard_deps})
foreach(state over down)
  vl_asset_picture(minigame1/button_exit_${state}.png GENERATOR ${vineyard} ARGS exit ${state} 88 40 SIZE 88 40
    DEPENDS ${vineyard_deps})
endforeach()
vl_asset_picture(minigame1/fx/drop.png GENERATOR ${vineyard} ARGS particle drop 12 SIZE 12 12 DEPENDS ${vineyard_deps})
vl_asset_picture(minigame1/fx/mist.png GENERATOR ${vineyard} ARGS particle mist 24 SIZE 24 24 DEPENDS ${vineyard_deps})
vl_asset_picture(minigame1/fx/dust.png GENERATOR ${vineyard} ARGS particle dust 16 SIZE 16 16 DEPENDS ${vineyard_deps})

# A row's animations: each picture of the row's box, shown and hidden by
# its script (On, Off); the weeds grow in three frames.
function(vl_vineyard_frame folder name)
  set(svg ${CMAKE_CURRENT_BINARY_DIR}/vineyard/${folder}/${name}.svg)
  add_custom_command(OUTPUT ${svg}
    COMMAND ${VL_PYTHON} ${vineyard} ${ARGN} --out ${svg}
    DEPENDS ${vineyard} ${vineyard_deps} ${VL_PICTURE_TOOLS}
    VERBATIM)
  set(frame ${svg} PARENT_SCOPE)
endfunction()
foreach(picture soil dry_soil grapes prune)
  vl_vineyard_frame(${picture} ${picture} ${picture})
  vl_asset_animation(minigame1/${picture} DESCRIPTION ${vineyard_anims}/${picture}.xml SIZE 300 400 FRAMES ${frame}
    XML DEPENDS ${vineyard_anims}/row.lua)
endforeach()
set(weed_frames)
foreach(grown 1 2 3)
  vl_vineyard_frame(weed weed${grown} weed ${grown})
  list(APPEND weed_frames ${frame})
endforeach()
vl_asset_animation(minigame1/weed DESCRIPTION ${vineyard_anims}/weed.xml SIZE 300 400 FRAMES ${weed_frames}
  XML DEPENDS ${vineyard_anims}/weed.lua)
# The grape's picture on a row's sign, which the game gives in place of
# this bunch; it fades in.
vl_vineyard_frame(fade_grape fade_grape icon seeds 60)
vl_asset_animation(minigame1/fade_grape DESCRIPTION ${vineyard_anims}/fade_grape.xml SIZE 60 60 FRAMES ${frame} XML
  DEPENDS ${vineyard_anims}/fade_grape.lua)

# The worker: for each tool, six steps each way, standing both ways and
# four frames of work; the description and script come from one template.
foreach(tool water seed fertilizer hoe trimming)
  set(frames)
  foreach(facing 1 -1)
    if(facing EQUAL 1)
      set(way right)
    else()
      set(way left)
    endif()
    foreach(phase 0 1 2 3 4 5)
      vl_vineyard_frame(worker_${tool} walk_${way}${phase} worker ${tool} walk ${phase} ${facing})
      list(APPEND frames ${frame})
    endforeach()
    vl_vineyard_frame(worker_${tool} stand_${way} worker ${tool} stand 0 ${facing})
    list(APPEND frames ${frame})
    foreach(phase 0 1 2 3)
      vl_vineyard_frame(worker_${tool} work_${way}${phase} worker ${tool} work ${phase} ${facing})
      list(APPEND frames ${frame})
    endforeach()
  endforeach()
  set(description ${CMAKE_CURRENT_BINARY_DIR}/vineyard/worker_${tool}/${tool}.xml)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/vineyard/worker_${tool}/${tool}.lua)
  add_custom_command(OUTPUT ${description} ${script}
    COMMAND ${VL_PYTHON} ${vineyard} workeranim ${tool} --out ${description}
    COMMAND ${VL_PYTHON} ${vineyard} workerscript ${tool} ${vineyard_anims}/worker.lua --out ${script}
    DEPENDS ${vineyard} ${vineyard_anims}/worker.lua
    VERBATIM)
  vl_asset_animation(anim/${tool} DESCRIPTION ${description} SIZE 120 150 FRAMES ${frames} XML DEPENDS ${script})
endforeach()
