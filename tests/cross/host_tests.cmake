# The end-to-end tests of a cross build: a project of their own, built for
# the machine the build runs on, that starts the target's programs (through
# Wine, or as the kernel runs them under qemu-user), and their tests listed
# for ctest under `fixture`, the fixture that makes the emulator ready.
#
#   zoze_host_tests(SYSTEM windows FIXTURE wine TARGETS zoze_e2e_tests)
#
# The host project is built in host-tests/ of this build tree, after the
# target's programs; under make it shares the parent's jobs.
include(ExternalProject)
set(zoze_host_dir ${PROJECT_BINARY_DIR}/host-tests)

function(zoze_host_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "SYSTEM;FIXTURE" "TARGETS")
  if(CMAKE_GENERATOR MATCHES "Make")
    set(build $(MAKE) ${arg_TARGETS})
  else()
    set(build ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${arg_TARGETS})
  endif()
  ExternalProject_Add(zoze_host_tests
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${zoze_host_dir}
    CMAKE_CACHE_ARGS
      -DCMAKE_BUILD_TYPE:STRING=${CMAKE_BUILD_TYPE}
      -DDO_ZOZE_WERROR:BOOL=${DO_ZOZE_WERROR}
      -DDO_ZOZE_TOOL_BUILD_DIR:PATH=${PROJECT_BINARY_DIR}
      -DDO_ZOZE_TOOL_SYSTEM:STRING=${arg_SYSTEM}
      -DDO_ZOZE_TOOL_LAUNCHER:STRING=${CMAKE_CROSSCOMPILING_EMULATOR}
    BUILD_COMMAND ${build}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
  )
  # The host's programs wait for the target's: the tests run those.
  add_dependencies(zoze_host_tests do_zoze do_zoze_preview)

  add_executable(zoze_host_e2e_tests IMPORTED)
  set_target_properties(zoze_host_e2e_tests PROPERTIES
    IMPORTED_LOCATION ${zoze_host_dir}/tests/e2e/zoze_e2e_tests
    CROSSCOMPILING_EMULATOR "")
  gtest_discover_tests(zoze_host_e2e_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE} TIMEOUT 120)
endfunction()
