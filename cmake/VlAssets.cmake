# The program's asset folder, build/*/bin/assets, made from the sources in
# assets/. Each kind of content has a helper below that turns one source into
# one asset; a folder of assets/ calls the helpers, and its assets become part
# of the target vl_assets, which every build makes.
#
# Adding a kind: write vl_asset_<kind>(<asset name> ...) beside the others,
# with the command that makes the file and the DEPENDS that remake it, ending
# in vl_asset_add.

set(VL_ASSET_OUTPUT_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/assets)
add_custom_target(vl_assets ALL)

# Fonts come from Debian's font packages (tools/debian-packages).
find_file(VL_FONT_DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
set(VL_FONT_DEJAVU_LICENSE /usr/share/doc/fonts-dejavu-core/copyright)
# The game's faces (shared/ART.md): DejaVu for the interface, Comfortaa for
# titles, Lobster for decoration.
find_file(VL_FONT_DEJAVU_SANS_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(VL_FONT_DEJAVU_SERIF_BOLD DejaVuSerif-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
  REQUIRED)
find_file(VL_FONT_COMFORTAA_BOLD Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH REQUIRED)
set(VL_FONT_COMFORTAA_LICENSE /usr/share/doc/fonts-comfortaa/copyright)
# The logo editor's further lettering: DejaVu's bold italic serif, condensed
# and oblique sans (fonts-dejavu-extra), under the same licence.
foreach(face SerifBoldItalic:DejaVuSerif-BoldItalic SansCondensedBold:DejaVuSansCondensed-Bold
             SansBoldOblique:DejaVuSans-BoldOblique)
  string(REPLACE ":" ";" face ${face})
  list(GET face 0 key)
  list(GET face 1 file)
  string(TOUPPER ${key} key)
  find_file(VL_FONT_DEJAVU_${key} ${file}.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
endforeach()
set(VL_FONT_DEJAVU_EXTRA_LICENSE /usr/share/doc/fonts-dejavu-extra/copyright)
find_file(VL_FONT_LOBSTER lobster.otf PATHS /usr/share/fonts/opentype/lobster NO_DEFAULT_PATH REQUIRED)
set(VL_FONT_LOBSTER_LICENSE /usr/share/doc/fonts-lobster/copyright)
# The characters of the text fonts: Basic Latin, Latin-1, Latin Extended-A,
# general punctuation, the euro sign and the letter-like symbols.
set(VL_TEXT_FONT_RANGES "0x20-0x7E,0xA0-0x17F,0x2000-0x206F,0x20AC,0x2100-0x214F")

# vl_asset_add(<asset name> COMMAND <command...> DEPENDS <files or targets...>):
# the asset <VL_ASSET_OUTPUT_DIR>/<asset name>, made by the command, which
# finds its output path in ${VL_ASSET_OUTPUT_DIR}/<asset name>.
function(vl_asset_add name)
  cmake_parse_arguments(ARG "" "" "COMMAND;DEPENDS" ${ARGN})
  set(output ${VL_ASSET_OUTPUT_DIR}/${name})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ARG_COMMAND}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "Making asset ${name}"
    VERBATIM)
  _vl_asset_outputs(${output})
endfunction()

# Makes the files (custom command outputs of this folder) part of vl_assets.
function(_vl_asset_outputs)
  # One target per source folder holds its assets (a custom command's output
  # belongs to a target of its own folder); it is made when the folder's
  # CMakeLists.txt has been read.
  get_directory_property(outputs VL_ASSET_OUTPUTS)
  if(NOT outputs)
    cmake_language(DEFER CALL _vl_asset_folder_target)
  endif()
  set_property(DIRECTORY APPEND PROPERTY VL_ASSET_OUTPUTS ${ARGN})
endfunction()

function(_vl_asset_folder_target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "vl_assets_${folder}" target)
  get_directory_property(outputs VL_ASSET_OUTPUTS)
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(vl_assets ${target})
endfunction()

# vl_asset_copy(<asset name> <source file>): the file as it is.
function(vl_asset_copy name source)
  vl_asset_add(${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${VL_ASSET_OUTPUT_DIR}/${name}
    DEPENDS ${source})
endfunction()

# vl_asset_font(<asset name> FROM <font.ttf> RANGES <codes> [MAP <pairs>]
# LICENSE <text>): the font's characters in the ranges converted to MVC4 by
# vlfont (MAP gives characters the outlines of others, vlfont's --map), with
# the font's licence text beside it as <font file's name>.LICENSE.txt (once
# for fonts made from the same file).
function(vl_asset_font name)
  cmake_parse_arguments(ARG "" "FROM;RANGES;MAP;LICENSE" "" ${ARGN})
  set(map)
  if(ARG_MAP)
    set(map --map ${ARG_MAP})
  endif()
  vl_asset_add(${name}
    COMMAND vlfont --ranges ${ARG_RANGES} ${map} --mvec ${VL_ASSET_OUTPUT_DIR}/${name} ${ARG_FROM}
    DEPENDS vlfont ${ARG_FROM})
  get_filename_component(folder ${name} DIRECTORY)
  get_filename_component(font ${ARG_FROM} NAME_WE)
  set(licence ${folder}/${font}.LICENSE.txt)
  get_property(written GLOBAL PROPERTY VL_FONT_LICENCES)
  if(NOT licence IN_LIST written)
    set_property(GLOBAL APPEND PROPERTY VL_FONT_LICENCES ${licence})
    vl_asset_copy(${licence} ${ARG_LICENSE})
  endif()
endfunction()

# The generators of pictures, sounds and the string table are Python scripts
# of assets/ run by Debian's python3; pictures are rendered by rsvg-convert,
# sounds synthesised by sox and encoded by oggenc (tools/debian-packages).
find_program(VL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VL_PYTHON)
  find_program(VL_PYTHON python3 REQUIRED)
endif()
find_program(VL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VL_SOX sox REQUIRED)
find_program(VL_OGGENC oggenc REQUIRED)
set(VL_PICTURE_TOOLS ${CMAKE_SOURCE_DIR}/assets/pictures/render.py ${CMAKE_SOURCE_DIR}/assets/pictures/art.py)
set(VL_SOUND_TOOLS ${CMAKE_SOURCE_DIR}/assets/sounds/synth.py ${CMAKE_SOURCE_DIR}/assets/sounds/instruments.py)

# vl_asset_svg(<asset name> SOURCE <file.svg> SIZE <width> <height>): the SVG
# with the shared definitions of assets/pictures/art.py, rendered to PNG
# with alpha at exactly that size.
function(vl_asset_svg name)
  cmake_parse_arguments(ARG "" "SOURCE" "SIZE" ${ARGN})
  vl_asset_add(${name}
    COMMAND ${VL_PYTHON} ${CMAKE_SOURCE_DIR}/assets/pictures/render.py --rsvg ${VL_RSVG_CONVERT}
            --size ${ARG_SIZE} --out ${VL_ASSET_OUTPUT_DIR}/${name} --svg ${ARG_SOURCE}
    DEPENDS ${ARG_SOURCE} ${VL_PICTURE_TOOLS})
endfunction()

# vl_asset_picture(<asset name> GENERATOR <script.py> ARGS <arguments...>
#   SIZE <width> <height> [DEPENDS <files...>]): the SVG that the generator
# prints for the arguments, rendered as vl_asset_svg renders a file.
function(vl_asset_picture name)
  cmake_parse_arguments(ARG "" "GENERATOR" "ARGS;SIZE;DEPENDS" ${ARGN})
  vl_asset_add(${name}
    COMMAND ${VL_PYTHON} ${CMAKE_SOURCE_DIR}/assets/pictures/render.py --rsvg ${VL_RSVG_CONVERT}
            --size ${ARG_SIZE} --out ${VL_ASSET_OUTPUT_DIR}/${name} --generator ${ARG_GENERATOR} ${ARG_ARGS}
    DEPENDS ${ARG_GENERATOR} ${ARG_DEPENDS} ${VL_PICTURE_TOOLS})
endfunction()

# vl_asset_sound(<asset name> RECIPE <recipe.txt>): the recipe synthesised by
# assets/sounds/synth.py with sox and encoded to Ogg Vorbis by oggenc
# (music stereo, effects mono, 44,100 Hz; the recipe says which it is).
function(vl_asset_sound name)
  cmake_parse_arguments(ARG "" "RECIPE" "" ${ARGN})
  vl_asset_add(${name}
    COMMAND ${VL_PYTHON} ${CMAKE_SOURCE_DIR}/assets/sounds/synth.py --sox ${VL_SOX} --oggenc ${VL_OGGENC}
            --out ${VL_ASSET_OUTPUT_DIR}/${name} ${ARG_RECIPE}
    DEPENDS ${ARG_RECIPE} ${VL_SOUND_TOOLS})
endfunction()

# vl_asset_strings(<asset name> SOURCES <files...>): the string table built
# from its text sources ("label = text" lines) by assets/strings/build_strings.py.
function(vl_asset_strings name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  vl_asset_add(${name}
    COMMAND ${VL_PYTHON} ${CMAKE_SOURCE_DIR}/assets/strings/build_strings.py ${VL_ASSET_OUTPUT_DIR}/${name}
            ${ARG_SOURCES}
    DEPENDS ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/assets/strings/build_strings.py)
endfunction()

# vl_render_frames(<folder> SIZE <width> <height> FRAMES <frame.svg...>
#   OUTPUTS <variable>): each SVG frame rendered as vl_asset_svg renders a
# picture, to <folder>/<frame's name>.png (not an asset: the input of an
# animation); the variable receives the PNG files.
function(vl_render_frames folder)
  cmake_parse_arguments(ARG "" "OUTPUTS" "SIZE;FRAMES" ${ARGN})
  set(pngs)
  foreach(svg ${ARG_FRAMES})
    get_filename_component(stem ${svg} NAME_WE)
    set(png ${folder}/${stem}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${VL_PYTHON} ${CMAKE_SOURCE_DIR}/assets/pictures/render.py --rsvg ${VL_RSVG_CONVERT}
              --size ${ARG_SIZE} --out ${png} --svg ${svg}
      DEPENDS ${svg} ${VL_PICTURE_TOOLS}
      COMMENT "Rendering animation frame ${stem}"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${ARG_OUTPUTS} ${pngs} PARENT_SCOPE)
endfunction()

# vl_pack_animation(<stem> DESCRIPTION <description.xml> SIZE <width> <height>
#   FRAMES <frame.svg...> [ANM <1|2>] [XML] [MASK] [DEPENDS <files...>]
#   [WORK <folder>] [OUTPUTS <variable>]): an animation packed from SVG
# frames: each frame rendered at the size (vl_render_frames) into the work
# folder (default: <stem>.frames), then packed by
# vlanim (tools/) in the order the description gives
# (tools/vlanim/AnimationDescription.h) into the sheet <stem>.png (with MASK
# an RGB sheet and <stem>_mask.png) and the file <stem>.anm of that version
# (default 2) and/or <stem>.xml. DEPENDS names what the description reads
# (its script file); the variable receives the written files.
function(vl_pack_animation stem)
  cmake_parse_arguments(ARG "XML;MASK" "DESCRIPTION;ANM;OUTPUTS;WORK" "SIZE;FRAMES;DEPENDS" ${ARGN})
  if(NOT ARG_WORK)
    set(ARG_WORK ${stem}.frames)
  endif()
  vl_render_frames(${ARG_WORK} SIZE ${ARG_SIZE} FRAMES ${ARG_FRAMES} OUTPUTS pngs)
  set(options)
  set(written ${stem}.png)
  if(ARG_XML)
    list(APPEND options --xml)
    list(APPEND written ${stem}.xml)
  endif()
  if(ARG_ANM OR NOT ARG_XML)
    if(NOT ARG_ANM)
      set(ARG_ANM 2)
    endif()
    list(APPEND options --anm ${ARG_ANM})
    list(APPEND written ${stem}.anm)
  endif()
  if(ARG_MASK)
    list(APPEND options --mask)
    list(APPEND written ${stem}_mask.png)
  endif()
  get_filename_component(name ${stem} NAME)
  add_custom_command(OUTPUT ${written}
    COMMAND vlanim --frames ${ARG_WORK} ${options} --out ${stem} ${ARG_DESCRIPTION}
    DEPENDS vlanim ${ARG_DESCRIPTION} ${pngs} ${ARG_DEPENDS}
    COMMENT "Packing animation ${name}"
    VERBATIM)
  if(ARG_OUTPUTS)
    set(${ARG_OUTPUTS} ${written} PARENT_SCOPE)
  endif()
endfunction()

# vl_asset_animation(<asset name> <vl_pack_animation's arguments...>): the
# animation <asset name> (without extension, "anims/sparkle") packed into
# the asset folder; its frames are rendered into the build folder.
function(vl_asset_animation name)
  string(MAKE_C_IDENTIFIER ${name} work)
  vl_pack_animation(${VL_ASSET_OUTPUT_DIR}/${name} ${ARGN} WORK ${CMAKE_CURRENT_BINARY_DIR}/${work}.frames
    OUTPUTS written)
  _vl_asset_outputs(${written})
endfunction()

# vl_asset_script(<asset name> SOURCE <file.lua>): the script compiled by
# vlua into a chunk of the engine's dialect; a script that does not compile
# stops the build.
function(vl_asset_script name)
  cmake_parse_arguments(ARG "" "SOURCE" "" ${ARGN})
  vl_asset_add(${name}
    COMMAND vlua -c ${VL_ASSET_OUTPUT_DIR}/${name} ${ARG_SOURCE}
    DEPENDS vlua ${ARG_SOURCE})
endfunction()
