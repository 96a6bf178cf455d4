# Included after project() when Gradle builds for Android: the libraries the game links come
# from one install prefix per ABI under WG_ANDROID_DEPS, found by find_package and pkg-config.
if(NOT WG_ANDROID_DEPS)
  message(FATAL_ERROR "WG_ANDROID_DEPS names the folder with one install prefix per ABI")
endif()
set(_prefix "${WG_ANDROID_DEPS}/${ANDROID_ABI}")
if(NOT IS_DIRECTORY "${_prefix}")
  message(FATAL_ERROR "no libraries for ${ANDROID_ABI} in ${_prefix}")
endif()
# The NDK's toolchain file searches only below the sysroot and these roots.
list(APPEND CMAKE_FIND_ROOT_PATH "${_prefix}")
set(ENV{PKG_CONFIG_LIBDIR} "${_prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(OPENSSL_USE_STATIC_LIBS ON)
