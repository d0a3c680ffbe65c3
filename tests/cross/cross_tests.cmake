# The tests of a cross build, run here: the unit tests built for the target
# and run through its emulator (Wine or qemu-user), and the native build's
# end-to-end tests, which start this build's programs through it. Wine's
# prefix is started in the build tree by a fixture before them and stopped
# after them.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No emulator: the programs are built, not tested")
  return()
endif()

set(zoze_system linux)
set(zoze_e2e_properties TIMEOUT 120)
if(WIN32)
  set(zoze_system windows)
  list(APPEND zoze_e2e_properties FIXTURES_REQUIRED wine)
  foreach(action start stop)
    add_test(NAME wine.${action}
      COMMAND ${CMAKE_COMMAND} -E env ${DO_ZOZE_WINE_ENV}
              sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/wine_prefix.sh ${action} ${DO_ZOZE_WINE})
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

set(DO_ZOZE_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "A native build of these sources, whose end-to-end tests run this build's programs")
set(zoze_e2e_tests ${DO_ZOZE_NATIVE_BUILD}/tests/e2e/zoze_e2e_tests)
if(NOT EXISTS ${zoze_e2e_tests})
  zoze_failing_test(e2e.not_built "${zoze_e2e_tests} is not there: the "
    "end-to-end tests of a cross build are the native build's. Build "
    "natively first (cmake -S . -B build && cmake --build build), or name "
    "another native build with -DDO_ZOZE_NATIVE_BUILD, and configure again.")
  return()
endif()
list(TRANSFORM CMAKE_CROSSCOMPILING_EMULATOR PREPEND --launcher= OUTPUT_VARIABLE zoze_launcher_flags)
# Listed when ctest starts, so that a rebuilt native suite is listed anew.
add_executable(zoze_e2e_tests IMPORTED)
set_target_properties(zoze_e2e_tests PROPERTIES
  IMPORTED_LOCATION ${zoze_e2e_tests} CROSSCOMPILING_EMULATOR "")
gtest_discover_tests(zoze_e2e_tests DISCOVERY_MODE PRE_TEST
  EXTRA_ARGS --build-dir=${PROJECT_BINARY_DIR} --system=${zoze_system} ${zoze_launcher_flags}
  PROPERTIES ${zoze_e2e_properties})

# A Linux build leaves what the native one leaves on the bench's homes and
# the demo home, byte for byte, in the area files and on the console.
if(NOT WIN32)
  add_test(NAME cross.same_results
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/same_results.sh ${PROJECT_SOURCE_DIR}
            ${DO_ZOZE_NATIVE_BUILD} ${PROJECT_BINARY_DIR} ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
