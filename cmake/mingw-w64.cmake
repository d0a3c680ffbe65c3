# Builds the Windows programs on Linux with Debian's mingw-w64 compilers and
# runs their tests under Wine:
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
#
# The posix-thread compilers, because GoogleTest needs std::mutex, which the
# win32-thread ones lack.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(zoze_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${zoze_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${zoze_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${zoze_mingw}-windres)
find_program(CMAKE_AR NAMES ${zoze_mingw}-gcc-ar-posix ${zoze_mingw}-ar)
find_program(CMAKE_RANLIB NAMES ${zoze_mingw}-gcc-ranlib-posix ${zoze_mingw}-ranlib)
find_program(CMAKE_OBJDUMP NAMES ${zoze_mingw}-objdump)
find_program(CMAKE_STRIP NAMES ${zoze_mingw}-strip)

# Headers and libraries from the mingw sysroot only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${zoze_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: without -static the programs would need
# libwinpthread, libgcc and libstdc++ DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine runs the tests. Debian's /usr/bin/wine starts the 64-bit loader when
# there is no 32-bit Wine. Its prefix lives in the build tree, made and
# stopped by the test run itself. WINEDEBUG=-all keeps Wine's own messages
# off the programs' standard error, and Wine converts arguments, the
# environment and console text with the locale, so it must be UTF-8. Without
# Wine the programs still build; only their tests cannot run.
find_program(DO_ZOZE_WINE NAMES wine wine64)
if(DO_ZOZE_WINE)
  set(DO_ZOZE_WINE_ENV
    WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=
    LC_ALL=C.UTF-8)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${DO_ZOZE_WINE_ENV} ${DO_ZOZE_WINE})
endif()
