// Before the first end-to-end test: where the programs under test may be
// unable to start for want of what only root sets up (tool_system.h), and
// do not start, every test skips with the reason rather than fail.
#include <gtest/gtest.h>

#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

class ProgramsStart : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* why = WhyTheProgramsMayNotStart();
    if (!why) return;
    RunOptions o;
    o.binary = PreviewPath();
    o.args = {"--version"};
    if (RunTool(o).status != 0) GTEST_SKIP() << why;
  }
};

::testing::Environment* const kProgramsStart =
    ::testing::AddGlobalTestEnvironment(new ProgramsStart);

}  // namespace
