# What an install puts where, and the packages cpack makes of it.
#
# Linux: the programs in bin/ and their manual pages in share/man/man1, as
# a .deb and a .tar.gz. Windows: one folder holding the programs, README.txt
# and the manual pages as text, as a ZIP; Windows has no man, and a user
# copies the folder or only the .exe.
include(GNUInstallDirs)

set(zoze_programs do_zoze do_zoze_preview)
set(zoze_manual_pages doc/do_zoze.1 doc/do_zoze_preview.1)

if(WIN32)
  install(TARGETS ${zoze_programs} RUNTIME DESTINATION .)

  find_program(DO_ZOZE_GROFF groff)
  if(NOT DO_ZOZE_GROFF)
    message(WARNING "groff not found: the Windows install gets the manual "
                    "pages' sources in place of their text")
  endif()
  # README.txt is written for Windows users, from doc/windows_readme.txt
  # and the parts of README.md that say the same for both systems.
  math(EXPR zoze_bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(zoze_texts ${CMAKE_BINARY_DIR}/README.txt)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.txt
    COMMAND ${CMAKE_COMMAND} -D MARKDOWN=${PROJECT_SOURCE_DIR}/README.md
            -D TEMPLATE=${PROJECT_SOURCE_DIR}/doc/windows_readme.txt
            -D OUT=${CMAKE_BINARY_DIR}/README.txt
            -D VERSION=${PROJECT_VERSION} -D BITS=${zoze_bits}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_readme.cmake
    DEPENDS README.md doc/windows_readme.txt cmake/windows_readme.cmake
    VERBATIM)
  foreach(page IN LISTS zoze_manual_pages)
    get_filename_component(name ${page} NAME_WE)
    if(DO_ZOZE_GROFF)
      set(text ${CMAKE_BINARY_DIR}/${name}.txt)
      add_custom_command(OUTPUT ${text}
        COMMAND ${CMAKE_COMMAND} -D IN=${PROJECT_SOURCE_DIR}/${page}
                -D OUT=${text} -D GROFF=${DO_ZOZE_GROFF}
                -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
        DEPENDS ${page} cmake/windows_text.cmake
        VERBATIM)
      list(APPEND zoze_texts ${text})
    else()
      list(APPEND zoze_texts ${PROJECT_SOURCE_DIR}/${page})
    endif()
  endforeach()
  add_custom_target(zoze_windows_texts ALL DEPENDS ${zoze_texts})
  install(FILES ${zoze_texts} DESTINATION .)
else()
  install(TARGETS ${zoze_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${zoze_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
  set(CPACK_SYSTEM_NAME win${zoze_bits})
else()
  set(CPACK_GENERATOR DEB TGZ)
  # Debian package names take no underscore.
  set(CPACK_DEBIAN_PACKAGE_NAME do-zoze)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
