# What the Linux cross toolchain files share; each sets, before including it:
#   zoze_triple      Debian's cross compilers' target triple
#   zoze_processor   CMAKE_SYSTEM_PROCESSOR
#   zoze_qemu        the qemu-user program that runs its programs
#   zoze_qemu_cpu    the CPU qemu emulates (empty: qemu's default)
# Debian's g++-TRIPLE brings the target's C and C++ libraries in
# /usr/TRIPLE, the sysroot that qemu loads them from.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${zoze_processor})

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
find_program(DO_ZOZE_QEMU NAMES ${zoze_qemu} ${zoze_qemu}-static)
if(DO_ZOZE_QEMU)
  set(zoze_qemu_cpu_option)
  if(zoze_qemu_cpu)
    set(zoze_qemu_cpu_option -cpu ${zoze_qemu_cpu})
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${DO_ZOZE_QEMU} ${zoze_qemu_cpu_option} -L ${DO_ZOZE_SYSROOT})
endif()
