# Plays one script through the game and compares what it printed with the script's
# "# => " lines, in order. A "# options: " line adds command-line options; the run is
# --headless unless they ask for --offscreen; @PLUGINS@ in them is the stand-in Java plug-ins'
# class path. Shots land in the script's data folder.
# A "# backend: FILE" line starts a fresh wordgrove-server with that configuration (next
# to the script) for the run, and each "# stats: REGEX" line must match its stats after it;
# each "# answer: TEXT" line has that server answer the device's feedback before the game starts.
# Each "# publish: ARGS" line runs `wordgrove-tool patch make ARGS` (paths relative to the
# script) into a folder the server then serves patch sets from; "# server: ARGS" lines add
# options to the server's command line. "# status: N" and "# stderr: TEXT" lines say how the run
# must end (see below).
#   cmake -DGAME=<wordgrove> -DSERVER=<wordgrove-server> -DTOOL=<wordgrove-tool> -DSCRIPT=<file>
#         -DDATA=<folder> [-DPLUGINS=<jar>] -P RunScript.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")

file(STRINGS "${SCRIPT}" option_lines ENCODING UTF-8 REGEX "^# options: ")
set(options "")
foreach(line IN LISTS option_lines)
  string(REGEX REPLACE "^# options: " "" line "${line}")
  string(REPLACE "@PLUGINS@" "${PLUGINS}" line "${line}")
  separate_arguments(parts UNIX_COMMAND "${line}")
  list(APPEND options ${parts})
endforeach()
if(NOT "--offscreen" IN_LIST options)
  list(PREPEND options --headless)
endif()

set(server_pid "")
file(STRINGS "${SCRIPT}" backend_lines REGEX "^# backend: ")
if(backend_lines)
  list(GET backend_lines 0 backend_config)
  string(REGEX REPLACE "^# backend: " "" backend_config "${backend_config}")
  get_filename_component(script_dir "${SCRIPT}" DIRECTORY)
  set(server_options "")
  file(STRINGS "${SCRIPT}" publish_lines REGEX "^# publish: ")
  foreach(line IN LISTS publish_lines)
    string(REGEX REPLACE "^# publish: " "" line "${line}")
    separate_arguments(parts UNIX_COMMAND "${line}")
    execute_process(COMMAND "${TOOL}" patch make ${parts} --out "${DATA}/pub" WORKING_DIRECTORY "${script_dir}"
                    RESULT_VARIABLE published OUTPUT_VARIABLE publish_out ERROR_VARIABLE publish_out)
    if(NOT published EQUAL 0)
      message(FATAL_ERROR "${SCRIPT}: wordgrove-tool patch make ${line} failed:\n${publish_out}")
    endif()
  endforeach()
  if(publish_lines)
    list(APPEND server_options --patches "${DATA}/pub")
  endif()
  file(STRINGS "${SCRIPT}" server_lines REGEX "^# server: ")
  foreach(line IN LISTS server_lines)
    string(REGEX REPLACE "^# server: " "" line "${line}")
    separate_arguments(parts UNIX_COMMAND "${line}")
    list(APPEND server_options ${parts})
  endforeach()
  execute_process(COMMAND sh -c "s=$0 d=$1 c=$2 o=$3; shift 4; \"$s\" serve --data \"$d\" --port 0 --config \"$c\" \"$@\" >\"$o\" 2>&1 & echo $!"
                          "${SERVER}" "${DATA}/backend" "${script_dir}/${backend_config}" "${DATA}/server.out" --
                          ${server_options}
                  OUTPUT_VARIABLE server_pid OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(backend_url "")
  foreach(attempt RANGE 200)
    file(READ "${DATA}/server.out" server_out)
    if(server_out MATCHES "listening on (http://[0-9.:]+)")
      set(backend_url "${CMAKE_MATCH_1}")
      break()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
  endforeach()
  if(backend_url STREQUAL "")
    execute_process(COMMAND kill ${server_pid})
    message(FATAL_ERROR "${SCRIPT}: wordgrove-server did not start:\n${server_out}")
  endif()
  list(APPEND options --backend "${backend_url}")

  # "# answer: TEXT" lines: the backend has answered this device's feedback before the game
  # starts; the device's id is fixed so that the answer is addressed to it.
  file(STRINGS "${SCRIPT}" answer_lines ENCODING UTF-8 REGEX "^# answer: ")
  if(answer_lines)
    set(device_id "5c1d0a7e-0000-4000-8000-00000000feed")
    file(WRITE "${DATA}/device-id" "${device_id}\n")
    foreach(line IN LISTS answer_lines)
      string(REGEX REPLACE "^# answer: " "" answer "${line}")
      execute_process(COMMAND "${SERVER}" answer --data "${DATA}/backend" --udid "${device_id}" "${answer}"
                      RESULT_VARIABLE answered ERROR_VARIABLE answer_error)
      if(NOT answered EQUAL 0)
        execute_process(COMMAND kill ${server_pid})
        message(FATAL_ERROR "${SCRIPT}: wordgrove-server answer failed: ${answer_error}")
      endif()
    endforeach()
  endif()
endif()
# Stops the script's server, if any, and fails with the message.
macro(fail message)
  if(server_pid)
    execute_process(COMMAND kill ${server_pid})
  endif()
  message(FATAL_ERROR "${message}")
endmacro()

if("--java-bridge" IN_LIST options)
  # A libjvm loaded at run time hides its thread-local storage from the leak checker (README).
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
endif()
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)
execute_process(COMMAND "${GAME}" ${options} --data-dir "${DATA}" --script "${SCRIPT}"
                WORKING_DIRECTORY "${DATA}"
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE log)

# "# status: N": the run must end with N (a run that could not save ends with 1), and each
# "# stderr: TEXT" line must be found in what it wrote to standard error.
set(wanted_status 0)
file(STRINGS "${SCRIPT}" status_lines REGEX "^# status: [0-9]+$")
if(status_lines)
  list(GET status_lines 0 wanted_status)
  string(REGEX REPLACE "^# status: " "" wanted_status "${wanted_status}")
endif()

if(NOT status EQUAL wanted_status)
  string(REGEX MATCHALL "script: [^\n]*" why "${log}")
  # The terminal had warnings and errors only; the log file has every line.
  if(EXISTS "${DATA}/wordgrove.log")
    file(READ "${DATA}/wordgrove.log" log)
  endif()
  string(LENGTH "${log}" length)
  math(EXPR from "${length} - 3000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${log}" ${from} -1 tail)
  fail("${SCRIPT} ended with status ${status}, not ${wanted_status}: ${why}\n--- printed:\n${printed}\n--- end of the log:\n${tail}")
endif()

# A run that must end with 1 for want of a save ends so at the script's end, not at a failing line.
if(NOT wanted_status EQUAL 0 AND log MATCHES "script: line [0-9]+:")
  string(REGEX MATCH "script: line [^\n]*" why "${log}")
  fail("${SCRIPT}: ${why}")
endif()
file(STRINGS "${SCRIPT}" stderr_lines ENCODING UTF-8 REGEX "^# stderr: ")
foreach(line IN LISTS stderr_lines)
  string(REGEX REPLACE "^# stderr: " "" wanted "${line}")
  string(FIND "${log}" "${wanted}" at)
  if(at EQUAL -1)
    fail("${SCRIPT}: standard error holds no \"${wanted}\"")
  endif()
endforeach()

file(STRINGS "${SCRIPT}" expected ENCODING UTF-8 REGEX "^# => ")
list(TRANSFORM expected REPLACE "^# => " "")
string(REPLACE "\n" ";" got "${printed}")
list(FILTER got EXCLUDE REGEX "^$")
if(NOT "${got}" STREQUAL "${expected}")
  list(JOIN expected "\n" expected_text)
  list(JOIN got "\n" got_text)
  fail("${SCRIPT} printed other lines than its \"# => \" lines.\n--- expected:\n${expected_text}\n--- printed:\n${got_text}")
endif()

if(server_pid)
  execute_process(COMMAND "${SERVER}" stats --data "${DATA}/backend" OUTPUT_VARIABLE stats)
  file(STRINGS "${SCRIPT}" stats_lines REGEX "^# stats: ")
  foreach(line IN LISTS stats_lines)
    string(REGEX REPLACE "^# stats: " "" wanted "${line}")
    if(NOT stats MATCHES "${wanted}")
      fail("${SCRIPT}: the backend's stats ${stats} do not match ${wanted}")
    endif()
  endforeach()
  execute_process(COMMAND kill ${server_pid})
endif()
