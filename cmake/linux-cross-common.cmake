# What the Linux cross toolchain files share; each sets, before including it,
# zoze_triple (Debian's cross compilers' target triple), zoze_processor
# (CMAKE_SYSTEM_PROCESSOR) and zoze_qemu (the qemu-user program and its
# options). Debian's g++-TRIPLE brings the target's C and C++ libraries in
# /usr/TRIPLE, the sysroot that qemu loads them from; CMake finds the
# binutils by the compilers' prefix.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${zoze_processor})
find_program(CMAKE_C_COMPILER NAMES ${zoze_triple}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${zoze_triple}-g++ REQUIRED)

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
list(POP_FRONT zoze_qemu zoze_qemu_program)
find_program(DO_ZOZE_QEMU NAMES ${zoze_qemu_program} ${zoze_qemu_program}-static)
if(DO_ZOZE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DO_ZOZE_QEMU} ${zoze_qemu} -L ${DO_ZOZE_SYSROOT})
endif()
