# Builds the Linux programs for s390x, a big-endian machine, so that the
# suite can show under qemu-user that no code takes the host's byte order
# for the formats' little-endian one. No package is made for it:
#
#   cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake
set(zoze_triple s390x-linux-gnu)
set(zoze_processor s390x)
set(zoze_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
