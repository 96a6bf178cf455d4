# Plays one script through the game and compares what it printed with the script's
# "# => " lines, in order. A "# options: " line adds command-line options; the run is
# --headless unless they ask for --offscreen. Shots land in the script's data folder.
#   cmake -DGAME=<wordgrove> -DSCRIPT=<file> -DDATA=<folder> -P RunScript.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")

file(STRINGS "${SCRIPT}" option_lines REGEX "^# options: ")
set(options "")
foreach(line IN LISTS option_lines)
  string(REGEX REPLACE "^# options: " "" line "${line}")
  separate_arguments(parts UNIX_COMMAND "${line}")
  list(APPEND options ${parts})
endforeach()
if(NOT "--offscreen" IN_LIST options)
  list(PREPEND options --headless)
endif()

set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)
execute_process(COMMAND "${GAME}" ${options} --data-dir "${DATA}" --script "${SCRIPT}"
                WORKING_DIRECTORY "${DATA}"
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE log)

if(NOT status EQUAL 0)
  string(REGEX MATCHALL "script: [^\n]*" why "${log}")
  string(LENGTH "${log}" length)
  math(EXPR from "${length} - 3000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${log}" ${from} -1 tail)
  message(FATAL_ERROR "${SCRIPT} ended with status ${status}: ${why}\n--- printed:\n${printed}\n--- end of the log:\n${tail}")
endif()

file(STRINGS "${SCRIPT}" expected REGEX "^# => ")
list(TRANSFORM expected REPLACE "^# => " "")
string(REPLACE "\n" ";" got "${printed}")
list(FILTER got EXCLUDE REGEX "^$")
if(NOT "${got}" STREQUAL "${expected}")
  list(JOIN expected "\n" expected_text)
  list(JOIN got "\n" got_text)
  message(FATAL_ERROR "${SCRIPT} printed other lines than its \"# => \" lines.\n--- expected:\n${expected_text}\n--- printed:\n${got_text}")
endif()
