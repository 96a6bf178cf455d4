# ARM64 Linux with Debian's cross compiler, against the arm64 sysroot that
# `scripts/bootstrap aarch64` assembles; programs and tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT WG_AARCH64_SYSROOT)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(WG_AARCH64_SYSROOT "$ENV{XDG_CACHE_HOME}/wordgrove/aarch64-sysroot")
  else()
    set(WG_AARCH64_SYSROOT "$ENV{HOME}/.cache/wordgrove/aarch64-sysroot")
  endif()
endif()
if(NOT EXISTS "${WG_AARCH64_SYSROOT}/.packages")
  message(FATAL_ERROR "no arm64 sysroot in ${WG_AARCH64_SYSROOT}: run scripts/bootstrap aarch64")
endif()
set(CMAKE_SYSROOT "${WG_AARCH64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The sysroot's .pc files, with their paths moved into it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -L: the arm64 dynamic loader and every absolute path the program opens come from the sysroot first.
find_program(WG_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${WG_QEMU_AARCH64};-L;${CMAKE_SYSROOT}")

# The Java bridge: jni.h is the same for every Linux, so the host JDK's serves; the VM the
# tests start is the sysroot's arm64 one.
set(JAVA_INCLUDE_PATH /usr/lib/jvm/default-java/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 /usr/lib/jvm/default-java/include/linux CACHE PATH "")
set(JAVA_JVM_LIBRARY "${CMAKE_SYSROOT}/usr/lib/jvm/default-java/lib/server/libjvm.so" CACHE FILEPATH "")
