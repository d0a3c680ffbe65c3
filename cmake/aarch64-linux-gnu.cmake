# Builds the Linux programs for 64-bit ARM (arm64, a Raspberry Pi 3 or
# later with a 64-bit system) with Debian's cross compiler and runs their
# tests under qemu-user:
#
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(zoze_triple aarch64-linux-gnu)
set(zoze_processor aarch64)
set(zoze_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
