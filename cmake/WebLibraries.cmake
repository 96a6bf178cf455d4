# The browser build's libraries, built from Debian's sources into the web cache's prefix and
# linked by path: the compiler would take `-lSDL2` and the like for its own downloadable ports.
# They stand in for the targets the desktop finds with pkg-config and CMake's modules.
set(_lib "${WG_WEB_PREFIX}/lib")
foreach(_archive libSDL2_mixer.a libSDL2_image.a libSDL2_ttf.a libfreetype.a libSDL2.a libsqlite3.a libcrypto.a)
  if(NOT EXISTS "${_lib}/${_archive}")
    message(FATAL_ERROR "${_lib}/${_archive} is missing: run scripts/bootstrap web")
  endif()
endforeach()

add_library(wg_web_sdl2 INTERFACE)
target_include_directories(wg_web_sdl2 SYSTEM INTERFACE "${WG_WEB_PREFIX}/include/SDL2")
target_link_libraries(wg_web_sdl2 INTERFACE
  "${_lib}/libSDL2_mixer.a" "${_lib}/libSDL2_image.a" "${_lib}/libSDL2_ttf.a" "${_lib}/libfreetype.a" "${_lib}/libSDL2.a")
add_library(PkgConfig::SDL2 ALIAS wg_web_sdl2)

add_library(wg_web_sqlite INTERFACE)
target_include_directories(wg_web_sqlite SYSTEM INTERFACE "${WG_WEB_PREFIX}/include")
target_link_libraries(wg_web_sqlite INTERFACE "${_lib}/libsqlite3.a")
add_library(SQLite::SQLite3 ALIAS wg_web_sqlite)

add_library(wg_web_crypto INTERFACE)
target_include_directories(wg_web_crypto SYSTEM INTERFACE "${WG_WEB_PREFIX}/include")
target_link_libraries(wg_web_crypto INTERFACE "${_lib}/libcrypto.a")
add_library(OpenSSL::Crypto ALIAS wg_web_crypto)

# The Java bridge's sources still build (the page starts no VM): the JDK's headers suffice.
find_path(WG_JNI_INCLUDE jni.h PATHS /usr/lib/jvm/default-java/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(JNI_INCLUDE_DIRS "${WG_JNI_INCLUDE}" "${WG_JNI_INCLUDE}/linux")
