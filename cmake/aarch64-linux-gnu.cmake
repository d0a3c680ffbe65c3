# Builds the Linux programs for 64-bit ARM (arm64, a Raspberry Pi 3 or
# later with a 64-bit system) with Debian's cross compiler and runs their
# tests under qemu-user:
#
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
#
# Debian's g++-aarch64-linux-gnu brings the target's C and C++ libraries in
# /usr/aarch64-linux-gnu, the sysroot that qemu loads them from.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(zoze_triple aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${zoze_triple}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${zoze_triple}-g++ REQUIRED)
find_program(CMAKE_AR NAMES ${zoze_triple}-gcc-ar ${zoze_triple}-ar)
find_program(CMAKE_RANLIB NAMES ${zoze_triple}-gcc-ranlib ${zoze_triple}-ranlib)
find_program(CMAKE_OBJDUMP NAMES ${zoze_triple}-objdump)
find_program(CMAKE_READELF NAMES ${zoze_triple}-readelf)
find_program(CMAKE_STRIP NAMES ${zoze_triple}-strip)

# Headers and libraries from the sysroot only, programs from the host.
set(DO_ZOZE_SYSROOT /usr/${zoze_triple} CACHE PATH
    "The target's libraries, where qemu-user loads them from")
set(CMAKE_FIND_ROOT_PATH ${DO_ZOZE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user runs the tests (Debian's qemu-user). Without it the programs
# still build; only their tests cannot run.
find_program(DO_ZOZE_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(DO_ZOZE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DO_ZOZE_QEMU} -L ${DO_ZOZE_SYSROOT})
endif()
