// The end-to-end tests' main: GoogleTest's, but where the programs under
// test may be unable to start for want of what only root sets up
// (tool_system.h), and do not start, no test runs: the run says why in
// GoogleTest's words for a skipped test, which ctest reads as a skip.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!GTEST_FLAG_GET(list_tests)) {
    if (const char* why = WhyTheProgramsMayNotStart()) {
      RunOptions o;
      o.binary = PreviewPath();
      o.args = {"--version"};
      if (RunTool(o).status != 0) {
        std::printf("[  SKIPPED ] the programs under test do not start: %s\n",
                    why);
        return 0;
      }
    }
  }
  return RUN_ALL_TESTS();
}
