# Ogg Vorbis files for the sound tests, synthesised with sox and encoded with
# oggenc at build time into the build tree. Each is a pair of tones (one per
# channel for stereo) so that the tests can tell the files and the channels
# apart.
find_program(VL_SOX sox REQUIRED)
find_program(VL_OGGENC oggenc REQUIRED)
set(VL_SOUND_FIXTURE_DIR ${CMAKE_BINARY_DIR}/testdata/sound)
file(MAKE_DIRECTORY ${VL_SOUND_FIXTURE_DIR})

set(vl_sound_fixtures)
# vl_sound_fixture(<name> <seconds> <rate> <channels> <synth arguments...>)
function(vl_sound_fixture name seconds rate channels)
  set(wav ${VL_SOUND_FIXTURE_DIR}/${name}.wav)
  set(ogg ${VL_SOUND_FIXTURE_DIR}/${name}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${VL_SOX} -n -r ${rate} -c ${channels} -b 16 ${wav} synth ${seconds} ${ARGN} vol 0.4
    COMMAND ${VL_OGGENC} -Q -s 1 -q 4 -o ${ogg} ${wav}
    COMMAND ${CMAKE_COMMAND} -E remove ${wav}
    COMMENT "Synthesising the test sound ${name}.ogg"
    VERBATIM)
  set(vl_sound_fixtures ${vl_sound_fixtures} ${ogg} PARENT_SCOPE)
endfunction()

vl_sound_fixture(effect_stereo 0.5 44100 2 sine 440 sine 660)
vl_sound_fixture(effect_mono 1.5 11025 1 sine 330)
vl_sound_fixture(phrase_stereo 3 44100 2 sine 523 sine 784)
vl_sound_fixture(phrase_mono 3 11025 1 sine 220)
vl_sound_fixture(music_stereo 10 44100 2 sine 200-800 sine 300-900)

# Text where an Ogg stream should be.
set(vl_invalid_sound ${VL_SOUND_FIXTURE_DIR}/invalid.ogg)
file(WRITE ${vl_invalid_sound} "This is not an Ogg Vorbis stream.\n")

add_custom_target(sound_fixtures DEPENDS ${vl_sound_fixtures})

# The test executable that holds the sound tests.
function(vl_use_sound_fixtures target)
  add_dependencies(${target} sound_fixtures)
  target_compile_definitions(${target} PRIVATE VL_SOUND_FIXTURE_DIR="${VL_SOUND_FIXTURE_DIR}")
endfunction()
