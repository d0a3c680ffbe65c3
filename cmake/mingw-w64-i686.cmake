# Builds the 32-bit Windows programs (x86) on Linux with Debian's mingw-w64
# compilers and runs their tests under Wine's 32-bit loader (wine32, an i386
# package) in a 32-bit prefix, as on the 32-bit Windows that still runs DOS
# programs:
#
#   cmake -S . -B build-windows32 --toolchain cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(zoze_mingw i686-w64-mingw32)
set(zoze_wine_loader wine)
set(zoze_wine_arch win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
