# The grape selecting game's pictures (selecting.py): the barn wall with the
# side board (an opaque JPEG), the sorting table, a cell's highlight, the
# star slots' frame, fill and star, the swap, remix and pause plaques, and
# the swap pointer and the tutorial's hand.
set(selecting ${CMAKE_CURRENT_SOURCE_DIR}/selecting.py)
vl_asset_add(minigame2/background.jpg
  COMMAND ${VL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/render.py --rsvg ${VL_RSVG_CONVERT} --cjpeg ${VL_CJPEG}
          --size 1024 768 --out ${VL_ASSET_OUTPUT_DIR}/minigame2/background.jpg --generator ${selecting}
          background 1024 768
  DEPENDS ${selecting} ${VL_PICTURE_TOOLS})
# Each "name width height" of a folder, drawn at that size.
function(vl_selecting_pictures folder)
  foreach(picture ${ARGN})
    separate_arguments(picture)
    list(GET picture 0 name)
    list(GET picture 1 width)
    list(GET picture 2 height)
    vl_asset_picture(${folder}/${name}.png GENERATOR ${selecting} ARGS ${picture} SIZE ${width} ${height})
  endforeach()
endfunction()
vl_selecting_pictures(minigame2 "table 800 720" "highlight 58 58" "quality_window 1010 100" "yellow 45 52"
  "full_star 34 46" "swap 214 124" "remix 200 110" "button_exit 112 46" "tutorial_note 232 236")
vl_selecting_pictures(minigame2/fx "flake 16 16" "splinter 18 8" "leafbit 18 18")
vl_selecting_pictures(cursor "swapcursor 32 32" "spritecursor 64 64" "spriteswap 64 64")
