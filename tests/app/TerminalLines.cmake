# What a newcomer's terminal shows: offline, nothing at all; against a backend nobody answers,
# one warning however often the game tries again. The log file keeps every line either way.
#   cmake -DGAME=<wordgrove> -DDATA=<folder> -P TerminalLines.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
# Thirty seconds of frames: reports are tried again after 2, 4, 8 and 16 seconds.
file(WRITE "${DATA}/run.script" "back\nwait 30\nstate\n")
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)

function(play name)
  execute_process(COMMAND "${GAME}" --headless --now 2026-12-24T10:00:00 --data-dir "${DATA}/${name}"
                          --script "${DATA}/run.script" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE terminal)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the game ended with ${status}:\n${terminal}")
  endif()
  file(READ "${DATA}/${name}/wordgrove.log" logged)
  set(terminal "${terminal}" PARENT_SCOPE)
  set(logged "${logged}" PARENT_SCOPE)
endfunction()

function(count text pattern out)
  string(REGEX MATCHALL "${pattern}" hits "${text}")
  list(LENGTH hits n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

play(offline)
if(NOT terminal STREQUAL "")
  message(FATAL_ERROR "offline, the terminal showed:\n${terminal}")
endif()
count("${logged}" "no backend is named" said)
if(NOT said EQUAL 1)
  message(FATAL_ERROR "offline, the log said so ${said} times:\n${logged}")
endif()

# Port 1 on the loopback: refused at once.
play(unreachable --backend http://127.0.0.1:1)
count("${terminal}" "\\[warning\\]" warnings)
count("${terminal}" "\\[error\\]" errors)
if(NOT warnings EQUAL 1 OR NOT errors EQUAL 0)
  message(FATAL_ERROR "an unreachable backend gave ${warnings} warning(s) and ${errors} error(s):\n${terminal}")
endif()
count("${logged}" "Report failed: " failures)
if(failures LESS 3)
  message(FATAL_ERROR "the log file kept ${failures} report failure(s), not every try:\n${logged}")
endif()
if(NOT logged MATCHES "热更新出错: ")
  message(FATAL_ERROR "the log file lacks the update check's failure:\n${logged}")
endif()
