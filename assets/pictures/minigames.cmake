# Pictures the mini-games share (minigames.py): the shade over a finished
# game, the summary's panel and its OK plaque.
set(minigames ${CMAKE_CURRENT_SOURCE_DIR}/minigames.py)
set(minigames_deps ${CMAKE_CURRENT_SOURCE_DIR}/gui.py)
vl_asset_picture(backgrounds/shade.png GENERATOR ${minigames} ARGS shade 1024 768 SIZE 1024 768)
vl_asset_picture(minigame3/final_resume.png GENERATOR ${minigames} ARGS final_resume 411 310 SIZE 411 310
  DEPENDS ${minigames_deps})
vl_asset_picture(minigame3/button_ok.png GENERATOR ${minigames} ARGS button_ok 170 56 SIZE 170 56)
