# The tests of a Linux build for another machine (arm64), run on this one
# under qemu-user:
# - the unit tests (unit/), built for the target and run through the
#   emulator (CMAKE_CROSSCOMPILING_EMULATOR);
# - the end-to-end tests, which are built here for the host as their own
#   project and start the target's programs as a user does, with execve. So
#   that the kernel runs those under qemu-user, a ctest fixture registers an
#   interpreter for the target's ELF programs with binfmt_misc for the run
#   and removes it afterwards (binfmt_interpreter.sh, as root). The entry
#   gives a program the credentials of its own file, so a set-user-ID copy
#   runs as it would on the target.

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No qemu-user: the programs are built, not tested")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/host_tests.cmake)
zoze_host_tests(SYSTEM qemu FIXTURE binfmt
                TARGETS zoze_e2e_tests zoze_qemu_interpreter)

# One entry per build tree, so that two trees can be tested at once.
string(MD5 zoze_tree_hash ${PROJECT_BINARY_DIR})
string(SUBSTRING ${zoze_tree_hash} 0 8 zoze_tree_hash)
set(zoze_binfmt_entry do_zoze-${CMAKE_SYSTEM_PROCESSOR}-${zoze_tree_hash})
add_test(NAME binfmt.start
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/binfmt_interpreter.sh start
          ${zoze_binfmt_entry} ${zoze_host_dir}/tests/cross/zoze_qemu_interpreter
          $<TARGET_FILE:do_zoze_preview>)
add_test(NAME binfmt.stop
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cross/binfmt_interpreter.sh stop
          ${zoze_binfmt_entry})
set_tests_properties(binfmt.start PROPERTIES FIXTURES_SETUP binfmt
                     SKIP_RETURN_CODE 77)
set_tests_properties(binfmt.stop PROPERTIES FIXTURES_CLEANUP binfmt)
