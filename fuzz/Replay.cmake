# Runs a fuzz target over its seeds with a temporary folder of its own, and fails when the
# target fails or leaves anything in that folder: a fuzzing run makes millions of inputs.
#   cmake -DTARGET=<binary> -DCORPUS=<folder> -DTEMP=<folder> [-DARGS=<;-list>] -P Replay.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${TEMP}")
file(MAKE_DIRECTORY "${TEMP}")
set(ENV{TMPDIR} "${TEMP}")
execute_process(COMMAND "${TARGET}" ${ARGS} "${CORPUS}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} ended with status ${status}")
endif()
file(GLOB left RELATIVE "${TEMP}" "${TEMP}/*")
if(left)
  message(FATAL_ERROR "${TARGET} left in its temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${TEMP}")
