# What an install puts where, and the packages cpack makes of it.
#
# Linux: the programs in bin/ and their manual pages in share/man/man1, as
# a .deb and a .tar.gz. Windows: one folder holding the programs, README.txt
# and a demo home, as a ZIP; a user copies the folder or only the .exe.
include(GNUInstallDirs)

set(zoze_programs do_zoze do_zoze_preview)
set(zoze_manual_pages doc/do_zoze.1 doc/do_zoze_preview.1)

if(WIN32)
  install(TARGETS ${zoze_programs} RUNTIME DESTINATION .)
  # README.txt is the manual for Windows, committed as it is shipped (CR LF,
  # ASCII) and held against the programs by a test. The manual pages stay
  # out: they are written for Linux, and a second copy of the same text for
  # Windows could drift from the programs unseen.
  install(FILES packaging/windows/README.txt DESTINATION .)
  # The demo home that README.txt's first steps copy and run the tool on.
  install(FILES demo/home/AREAFILE.KVX demo/home/AREAFILE.KV
                demo/home/FILEBONE.NA
          DESTINATION demo/home)
else()
  install(TARGETS ${zoze_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (cpack, cmake --install --strip) also drops the
  # compiler's notes, which nothing at run time reads.
  foreach(program IN LISTS zoze_programs)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\"
          --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()

  # The manual pages and the changelog compressed as Debian has them
  # (gzip -9n: no name or time stamp, so that a build is repeatable), and
  # the copyright file, in the package's documentation directory.
  find_program(DO_ZOZE_GZIP gzip REQUIRED)
  file(STRINGS packaging/changelog zoze_changelog_head LIMIT_COUNT 1)
  if(NOT zoze_changelog_head MATCHES "^do-zoze \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not begin with version "
                        "${PROJECT_VERSION}: ${zoze_changelog_head}")
  endif()
  set(zoze_compressed)
  foreach(input IN LISTS zoze_manual_pages ITEMS packaging/changelog)
    get_filename_component(name ${input} NAME)
    set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -D GZIP=${DO_ZOZE_GZIP}
              -D IN=${PROJECT_SOURCE_DIR}/${input} -D OUT=${output}
              -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
      DEPENDS ${input} cmake/gzip_file.cmake
      VERBATIM)
    list(APPEND zoze_compressed ${output})
  endforeach()
  add_custom_target(zoze_compressed_files ALL DEPENDS ${zoze_compressed})
  # Building the programs alone is enough for an install.
  foreach(program IN LISTS zoze_programs)
    add_dependencies(${program} zoze_compressed_files)
  endforeach()
  list(POP_BACK zoze_compressed zoze_changelog)
  install(FILES ${zoze_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(zoze_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/do-zoze)
  install(FILES ${zoze_changelog} packaging/copyright DESTINATION ${zoze_docdir})
endif()

set(DO_ZOZE_PACKAGE_CONTACT "do_zoze maintainers <do_zoze@example.invalid>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_NAME do_zoze)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Updates a file-echo manager's area descriptions from an area list")
set(CPACK_PACKAGE_CONTACT ${DO_ZOZE_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  math(EXPR zoze_bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(CPACK_SYSTEM_NAME win${zoze_bits})
else()
  set(CPACK_GENERATOR DEB TGZ)
  # Debian package names take no underscore.
  set(CPACK_DEBIAN_PACKAGE_NAME do-zoze)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps knows only the libraries of the packages installed for
    # the machine it runs on, and Debian's cross compilers bring the
    # target's under other names. The programs need of the target's
    # libraries what they need of the host's: what dpkg-shlibdeps finds for
    # the native build, which .ci/run compares with this.
    # The C library's version is the newest symbol version the programs
    # take from it, as dpkg-shlibdeps finds for amd64: GLIBC_2.35 where the
    # unwinder asks for _dl_find_object, GLIBC_2.34 on armhf, whose
    # unwinder uses its own exception tables. .ci/run holds each package's
    # line against its programs.
    if(DO_ZOZE_STATIC_CXX_RUNTIME AND CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
    elseif(DO_ZOZE_STATIC_CXX_RUNTIME)
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.35)")
    else()
      set(CPACK_DEBIAN_PACKAGE_DEPENDS
          "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5.2)")
    endif()
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # Debian's name for the machine, in both packages' names: a cross build
  # packages for its target, not for the machine it is built on.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(zoze_debian_arch amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(zoze_debian_arch arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    set(zoze_debian_arch armhf)
  else()
    execute_process(COMMAND dpkg --print-architecture
      OUTPUT_VARIABLE zoze_debian_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${zoze_debian_arch})
  set(CPACK_SYSTEM_NAME Linux-${zoze_debian_arch})
  set(CPACK_PACKAGE_DESCRIPTION [=[
do_zoze brings the descriptions of a file-echo manager's file areas up to
date from an area list in the FILEBONE.NA format. For every area in the
manager's index AREAFILE.KVX whose tag is in the list, it writes the list's
description into the area's record in AREAFILE.KV, in place, changing no
other byte. It is for the sysop of a bulletin-board system whose file-echo
manager keeps its areas in those two files: when the network publishes a new
area list, one run gives every configured area the network's current
description.

do_zoze_preview shows what a do_zoze run on the same files would change, and
changes nothing.]=])
endif()
include(CPack)
