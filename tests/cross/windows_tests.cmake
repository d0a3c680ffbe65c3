# The tests of the Windows build, run on Linux under Wine:
# - the unit tests (unit/), built for Windows and run through the emulator
#   (Wine);
# - the end-to-end tests, which are Linux programs: they are built here for
#   the host, as their own project, and run do_zoze.exe through Wine;
# - a check that each program imports only functions of Windows' own DLLs
#   that Windows 7 has.
# A ctest fixture starts Wine's prefix in the build tree before them and
# stops its server after them.

foreach(program do_zoze do_zoze_preview)
  add_test(NAME imports.${program}
    COMMAND ${CMAKE_COMMAND} -D OBJDUMP=${CMAKE_OBJDUMP}
            -D PROGRAM=$<TARGET_FILE:${program}>
            -D ALLOWED=${CMAKE_CURRENT_SOURCE_DIR}/checks/windows7_imports.txt
            -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/windows_imports.cmake)
endforeach()

if(NOT DO_ZOZE_WINE)
  message(STATUS "No Wine: the Windows programs are built, not tested")
  return()
endif()
# A launcher script such as Debian's /usr/bin/wine (kept in the cache of a
# build tree made before the toolchain files chose a loader) may start the
# loader of the other word size, through which no break reaches the program.
file(READ ${DO_ZOZE_WINE} zoze_wine_start LIMIT 2 HEX)
if(zoze_wine_start STREQUAL "2321")  # "#!"
  message(WARNING "DO_ZOZE_WINE is ${DO_ZOZE_WINE}, a script that may start "
          "the Wine loader of the other word size, and the break tests then "
          "fail: configure with --fresh, or name the loader, e.g. "
          "-DDO_ZOZE_WINE=/usr/lib/wine/wine64 for the 64-bit build")
endif()

add_test(NAME wine.start
  COMMAND ${CMAKE_COMMAND} -E env ${DO_ZOZE_WINE_ENV}
          sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/wine_prefix.sh start ${DO_ZOZE_WINE})
add_test(NAME wine.stop
  COMMAND ${CMAKE_COMMAND} -E env ${DO_ZOZE_WINE_ENV}
          sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/wine_prefix.sh stop ${DO_ZOZE_WINE})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

include(${CMAKE_CURRENT_LIST_DIR}/host_tests.cmake)
zoze_host_tests(SYSTEM windows FIXTURE wine TARGETS zoze_e2e_tests)
