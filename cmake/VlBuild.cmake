# Compiler flags and the helpers that declare tests, fuzz targets and benchmarks.

find_program(VL_CCACHE ccache)
if(VL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VL_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(VL_SANITIZE)
  # -O1 keeps the sanitized test build fast enough for the script tests.
  add_compile_options(-O1 -g -fno-omit-frame-pointer
                      -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VL_THREAD_SANITIZER)
  # The sound code's two threads and the mixer's output thread, checked for races.
  add_compile_options(-O1 -g -fno-omit-frame-pointer -fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()

if(VL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "VL_FUZZ needs clang; fuzz targets are built as corpus replayers instead")
  set(VL_FUZZ OFF)
endif()
if(VL_FUZZ)
  # Coverage instrumentation everywhere, so fuzz targets see the engine's code
  # (but the standard library's, see the list).
  # The list is named relative to the build folder, where Ninja runs every
  # compile, so that two checkouts give the same command lines (and share a
  # compiler cache).
  file(RELATIVE_PATH vl_fuzz_ignore_list ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/cmake/fuzz-coverage-ignore.txt)
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-coverage-ignorelist=${vl_fuzz_ignore_list})
endif()

# vl_byte_loops(<sources...>): code that goes over every byte of every
# document it reads or writes, in the current folder. It is optimised even in
# the sanitized test build, and in the fuzzing build its comparisons are not
# traced: they are of single bytes, which give libFuzzer nothing unless it
# profiles values (the fuzz runs do not), and of pointers and lengths, which
# only crowd its table of compared values. Its branches stay instrumented.
function(vl_byte_loops)
  set(options -O2)
  if(VL_FUZZ)
    list(APPEND options -fno-sanitize-coverage=trace-cmp)
  endif()
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

set(VL_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

# vl_add_test_dir(<name> <folder> LIBS <libs...>): one GoogleTest executable from
# every *.cpp of a tests folder and its sub-folders (but the modules and probes,
# which are programs of their own); each test case becomes a CTest test.
function(vl_add_test_dir name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(modules|probes)/")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vl_test_support GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vl_add_fuzz(<name> <source> LIBS <libs...> [SEEDS <folder> <target>]): a
# libFuzzer target run under CTest for VL_FUZZ_SECONDS over its seed corpus
# fuzz/corpus/<name>, or over the folder of seeds that the target makes at
# build time. Without libFuzzer the same source is linked to a replayer that
# runs the seed corpus once.
function(vl_add_fuzz name source)
  cmake_parse_arguments(ARG "" "" "LIBS;SEEDS" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  if(ARG_SEEDS)
    list(GET ARG_SEEDS 0 corpus)
    list(GET ARG_SEEDS 1 seeds_target)
  endif()
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  if(ARG_SEEDS)
    add_dependencies(fuzz_${name} ${seeds_target})
  endif()
  if(VL_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME fuzz.${name}
      COMMAND fuzz_${name} -max_total_time=${VL_FUZZ_SECONDS} -rss_limit_mb=2048
              -timeout=10 -print_final_stats=1 ${work} ${corpus})
  else()
    target_link_libraries(fuzz_${name} PRIVATE vl_fuzz_replay)
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${corpus})
  endif()
endfunction()
