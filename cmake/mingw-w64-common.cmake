# What the two Windows toolchain files share; each sets, before including it,
# zoze_mingw (the compilers' target triple), zoze_wine_loader (the name of
# the Wine loader that runs its programs) and zoze_wine_arch (the Wine
# prefix's architecture, WINEARCH). CMake finds the binutils by the
# compilers' prefix.
set(CMAKE_SYSTEM_NAME Windows)
# The posix-thread compilers, because GoogleTest needs std::mutex, which the
# win32-thread ones lack.
find_program(CMAKE_C_COMPILER NAMES ${zoze_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${zoze_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${zoze_mingw}-windres REQUIRED)

# Headers and libraries from the mingw sysroot only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${zoze_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: without -static the programs would need
# libwinpthread, libgcc and libstdc++ DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine runs the tests, each build through the loader of its own word size
# (Debian keeps both in /usr/lib/wine): /usr/bin/wine picks the 32-bit one
# whenever wine32 is installed, and a loader that meets a program of the
# other size runs it behind start.exe, where a test's SIGINT never reaches
# it. The prefix lives in the build tree (tests/cross/wine_prefix.sh);
# WINEDEBUG=-all keeps Wine's messages off standard error; the locale is
# UTF-8, as Wine converts arguments, environment and console text with it.
# Without Wine the programs still build; only their tests cannot run.
find_program(DO_ZOZE_WINE NAMES ${zoze_wine_loader} HINTS /usr/lib/wine)
if(DO_ZOZE_WINE)
  set(DO_ZOZE_WINE_ENV
    WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    WINEARCH=${zoze_wine_arch}
    WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=
    LC_ALL=C.UTF-8)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${DO_ZOZE_WINE_ENV} ${DO_ZOZE_WINE})
endif()
