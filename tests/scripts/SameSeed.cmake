# Plays SCRIPT off-screen three times on fresh data folders: twice with one --seed, once with
# another. The two alike must print the same bytes and leave the same pictures and device id;
# the third must leave another board picture, or the seed never reached the draws.
#   cmake -DGAME=<wordgrove> -DSCRIPT=<file> -DDATA=<folder> -P SameSeed.cmake
cmake_minimum_required(VERSION 3.25)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)

function(play run seed)
  set(folder "${DATA}/${run}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${GAME}" --offscreen --screen 540x960 --now 2026-12-24T10:00:00 --seed ${seed}
                          --data-dir "${folder}" --script "${SCRIPT}"
                  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status OUTPUT_FILE "${folder}/printed" ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    string(REGEX MATCHALL "script: [^\n]*" why "${log}")
    message(FATAL_ERROR "${SCRIPT} with --seed ${seed} ended with status ${status}: ${why}")
  endif()
endfunction()

play(first 7)
play(again 7)
play(other 8)

file(GLOB shots RELATIVE "${DATA}/first" "${DATA}/first/*.png")
if(NOT shots)
  message(FATAL_ERROR "${SCRIPT} saved no pictures")
endif()
foreach(name printed device-id ${shots})
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DATA}/first/${name}" "${DATA}/again/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "two runs with --seed 7 left different ${name}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DATA}/first/board.png" "${DATA}/other/board.png"
                RESULT_VARIABLE differs)
if(differs EQUAL 0)
  message(FATAL_ERROR "--seed 7 and --seed 8 drew the same board")
endif()
file(REMOVE_RECURSE "${DATA}")
