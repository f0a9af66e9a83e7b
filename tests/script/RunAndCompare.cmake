# Runs a program and compares what it prints with what it should print.
#   PROGRAM       the program
#   ARGS          its arguments, as a command line ("-e 'print(1)'")
#   WORKDIR       the folder it runs in
#   INPUT         a file for its standard input (else none)
#   EXPECTED      the file its standard output must equal, or
#   EXPECTED_MATCH  a file with a regular expression that the whole standard
#                 output must match (for times); without either it prints nothing
#   LAST_LINES    compare only this many last lines of the output
#   STATUS        its exit status (default 0; a crash is never a status)
#   ERROR_MATCH   a regular expression its standard error must match (else it is empty)
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
if(NOT INPUT)
  set(INPUT /dev/null)
endif()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
execute_process(COMMAND ${PROGRAM} ${arguments} WORKING_DIRECTORY ${WORKDIR} INPUT_FILE ${INPUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE status)

set(failed "")
if(NOT status STREQUAL STATUS)
  string(APPEND failed "exit status [${status}], expected [${STATUS}]\n")
endif()
if(ERROR_MATCH)
  if(NOT error MATCHES "${ERROR_MATCH}")
    string(APPEND failed "standard error does not match [${ERROR_MATCH}]:\n${error}\n")
  endif()
elseif(NOT error STREQUAL "")
  string(APPEND failed "standard error is not empty:\n${error}\n")
endif()

if(LAST_LINES)
  # The text after the newline that comes before the last lines.
  string(REGEX REPLACE "\n$" "" head "${output}")
  foreach(line RANGE 1 ${LAST_LINES})
    string(FIND "${head}" "\n" at REVERSE)
    if(at EQUAL -1)
      set(head "")
      break()
    endif()
    string(SUBSTRING "${head}" 0 ${at} head)
  endforeach()
  if(NOT head STREQUAL "")
    string(LENGTH "${head}" start)
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${output}" ${start} -1 output)
  endif()
endif()

if(EXPECTED_MATCH)
  file(READ ${EXPECTED_MATCH} pattern)
  if(NOT output MATCHES "^${pattern}$")
    string(APPEND failed "standard output does not match ${EXPECTED_MATCH}:\n${output}\n")
  endif()
else()
  set(expected "")
  if(EXPECTED)
    file(READ ${EXPECTED} expected)
  endif()
  if(NOT output STREQUAL expected)
    string(APPEND failed "standard output differs from ${EXPECTED}:\n${output}\n")
  endif()
endif()

if(failed)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}:\n${failed}")
endif()
