# The browser build's toolchain: the compiler and libraries that `scripts/bootstrap web` put in
# the web cache (WG_WEB_CACHE, default ~/.cache/wordgrove/web).
if(DEFINED ENV{WG_WEB_CACHE})
  set(WG_WEB_CACHE "$ENV{WG_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(WG_WEB_CACHE "$ENV{XDG_CACHE_HOME}/wordgrove/web")
else()
  set(WG_WEB_CACHE "$ENV{HOME}/.cache/wordgrove/web")
endif()
set(_emscripten_toolchain "${WG_WEB_CACHE}/emscripten/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${_emscripten_toolchain}" OR NOT EXISTS "${WG_WEB_CACHE}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "No web toolchain in ${WG_WEB_CACHE}: run scripts/bootstrap web")
endif()
include("${_emscripten_toolchain}")
set(WG_WEB_PREFIX "${WG_WEB_CACHE}/prefix")
# npm's wasm optimiser has no wasm-emscripten-finalize: with 64-bit integers passed to the page
# as BigInt no link needs it, configure checks included.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sWASM_BIGINT")
