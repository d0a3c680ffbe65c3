# Builds the Linux programs for 32-bit ARM (armhf: ARMv7 and later, such as
# a Raspberry Pi 2, 3, 4, 5 or Zero 2 W on a 32-bit system) with Debian's
# cross compiler and runs their tests under qemu-user on a Cortex-A7, the
# oldest core that Debian's armhf libraries run on:
#
#   cmake -S . -B build-armhf --toolchain cmake/arm-linux-gnueabihf.cmake
set(zoze_triple arm-linux-gnueabihf)
set(zoze_processor armv7l)
set(zoze_qemu qemu-arm -cpu cortex-a7)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
# GCC notes at every such call that 32-bit ARM passes some small structs
# differently since GCC 7.1; nothing here links code built before that.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
