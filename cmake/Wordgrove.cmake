# Shared settings for every target of the project.
add_library(wg_options INTERFACE)
target_compile_options(wg_options INTERFACE -Wall -Wextra -Wpedantic)
if(WG_WERROR)
  target_compile_options(wg_options INTERFACE -Werror)
  # GCC 12 raises these at -O2 on standard-library code (optional, function, fill, a vector's
  # insert after reserve) where nothing is wrong; they stay visible as warnings but do not fail
  # the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(wg_options INTERFACE -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
                           -Wno-error=array-bounds)
  endif()
endif()
# The sanitizers alone, also for the libraries built here from others' sources (GoogleTest).
add_library(wg_sanitizers INTERFACE)
target_link_libraries(wg_options INTERFACE wg_sanitizers)
if(WG_SANITIZE)
  # GCC's "undefined" leaves out float-cast-overflow (a double out of an int's range cast
  # to int); named here so both compilers catch it.
  set(_sanitizers address,undefined,float-cast-overflow)
  target_compile_options(wg_sanitizers INTERFACE -fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(wg_sanitizers INTERFACE -fsanitize=${_sanitizers})
endif()
if(WG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WG_FUZZ needs clang (libFuzzer): use the clang-libcxx preset")
  endif()
  # Coverage for the fuzzer everywhere; only the fuzz targets link its main. clang 14 cannot
  # emit coroutines with both the coverage counters and the function-type check, so that one
  # check (calls through mistyped function pointers, a C hazard) is left out here.
  target_compile_options(wg_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  target_link_options(wg_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(EMSCRIPTEN)
  # The game catches exceptions (the browser build's default would abort on the first throw).
  target_compile_options(wg_options INTERFACE -fexceptions)
  target_link_options(wg_options INTERFACE -fexceptions)
endif()
target_compile_definitions(wg_options INTERFACE
  WG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  WG_VERSION="${PROJECT_VERSION}")

# What scripts/bootstrap keeps outside the checkout (sources, sysroots): $XDG_CACHE_HOME/wordgrove.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_cache "$ENV{XDG_CACHE_HOME}/wordgrove")
else()
  set(_cache "$ENV{HOME}/.cache/wordgrove")
endif()
set(WG_CACHE_DIR "${_cache}" CACHE PATH "Where scripts/bootstrap keeps what it fetched")

# A library of every .cpp below DIR but the EXCLUDE ones, found again when files are added.
# Sources in an android/ folder build only for Android (WG_ANDROID_JNI); sources in a web/ folder
# build only for the browser, each in place of its namesake one folder up. The paths are matched
# relative to this folder, so that a checkout under a folder named android (or web) keeps its sources.
function(wg_library NAME DIR)
  cmake_parse_arguments(PARSE_ARGV 2 _lib "" "" "EXCLUDE")
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${DIR}/*.cpp")
  list(FILTER _srcs EXCLUDE REGEX "(^|/)(android|web)/")
  if(_lib_EXCLUDE)
    list(REMOVE_ITEM _srcs ${_lib_EXCLUDE})
  endif()
  if(ANDROID)
    file(GLOB_RECURSE _android CONFIGURE_DEPENDS "${DIR}/android/*.cpp" "${DIR}/*/android/*.cpp")
    list(APPEND _srcs ${_android})
  endif()
  if(EMSCRIPTEN)
    file(GLOB_RECURSE _web CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${DIR}/web/*.cpp" "${DIR}/*/web/*.cpp")
    foreach(_variant ${_web})
      get_filename_component(_folder "${_variant}" DIRECTORY)
      get_filename_component(_folder "${_folder}" DIRECTORY)
      get_filename_component(_name "${_variant}" NAME)
      list(REMOVE_ITEM _srcs "${_folder}/${_name}")
    endforeach()
    list(APPEND _srcs ${_web})
  endif()
  add_library(${NAME} STATIC ${_srcs} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${NAME} PUBLIC wg_options)
endfunction()

# The layers of src/, bottom to top (the README's Layers; tools/check-layers holds their includes).
set(WG_LAYER_ORDER json engine security localization puzzle services game ui_framework ui_widgets ui_screens play app)
# Android links the game into the one library its activity loads, the browser into its page:
# there is no program to check with.
if(ANDROID OR EMSCRIPTEN)
  set(_link_checks OFF)
else()
  set(_link_checks ON)
endif()
option(WG_LINK_CHECKS "Link every layer on its own against the layers below it" ${_link_checks})

# The layer LAYER: the library wg_LAYER of the sources below DIR, linking the layers named after
# BELOW, each of which must lie below it, and the check that it calls nothing above them.
function(wg_layer LAYER DIR)
  cmake_parse_arguments(PARSE_ARGV 2 _layer "" "" "BELOW;EXCLUDE")
  list(FIND WG_LAYER_ORDER ${LAYER} _at)
  if(_at LESS 0)
    message(FATAL_ERROR "wg_layer: ${LAYER} is not in WG_LAYER_ORDER")
  endif()
  set(_links "")
  foreach(_below IN LISTS _layer_BELOW)
    list(FIND WG_LAYER_ORDER ${_below} _below_at)
    if(_below_at LESS 0 OR NOT _below_at LESS _at)
      message(FATAL_ERROR "wg_layer: ${LAYER} may link only the layers below it, not ${_below}")
    endif()
    list(APPEND _links wg_${_below})
  endforeach()
  wg_library(wg_${LAYER} ${DIR} EXCLUDE ${_layer_EXCLUDE})
  target_link_libraries(wg_${LAYER} PUBLIC ${_links})
  wg_link_check(wg_${LAYER})
endfunction()

# The build's own refusal of a call up the layers, as LIB_links: a program made of every object
# of the static library LIB and of what LIB links (the layers below it), nothing else. In the
# game's program an upward reference would resolve at the final link, where every layer is;
# here it is an undefined reference, and the build fails. Extra arguments go to add_executable.
function(wg_link_check LIB)
  if(NOT WG_LINK_CHECKS)
    return()
  endif()
  add_executable(${LIB}_links ${ARGN} "${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp")
  target_link_libraries(${LIB}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${LIB}>" wg_options)
  # Nothing runs it: without debug information each is a fraction of its size on disk.
  target_link_options(${LIB}_links PRIVATE -Wl,--strip-debug)
endfunction()

# A test program: every .cpp below DIR, linked with the given libraries. Its tests are named
# Suite.Test in ctest, or PREFIX.Suite.Test when WG_TEST_PREFIX is set.
function(wg_tests NAME DIR)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${DIR}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${NAME} ${_srcs})
  target_include_directories(${NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${NAME} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main wg_options)
  if(WG_TEST_PREFIX)
    gtest_discover_tests(${NAME} TEST_PREFIX "${WG_TEST_PREFIX}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# OUT: the command by which tests and the programs they start run the built program TARGET,
# one word. Under a cross build that is a script that starts it through the emulator, since
# the machine cannot start the target's programs by itself.
function(wg_program_run TARGET OUT)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${OUT} "$<TARGET_FILE:${TARGET}>" PARENT_SCOPE)
    return()
  endif()
  set(_words "")
  foreach(_word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(REPLACE "'" "'\\''" _word "${_word}")
    string(APPEND _words "'${_word}' ")
  endforeach()
  set(_script "${CMAKE_BINARY_DIR}/emulated/${TARGET}")
  file(GENERATE OUTPUT "${_script}" CONTENT "#!/bin/sh\nexec ${_words}'$<TARGET_FILE:${TARGET}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${OUT} "${_script}" PARENT_SCOPE)
endfunction()
