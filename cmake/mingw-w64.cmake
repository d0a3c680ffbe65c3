# Builds the 64-bit Windows programs (x64) on Linux with Debian's mingw-w64
# compilers and runs their tests under Wine's 64-bit loader:
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(zoze_mingw x86_64-w64-mingw32)
set(zoze_wine_loader wine64)
set(zoze_wine_arch win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
