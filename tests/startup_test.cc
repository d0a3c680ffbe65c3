#include <gtest/gtest.h>

#include "tests/area_fixtures.h"
#include "tests/tool_runner.h"

namespace {

TEST(Startup, MissingIndexIsReportedWithStatusZero) {
  TempDir home;
  RunOptions o;
  o.env["KAVOLIN"] = home.path;
  o.cwd = home.path;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(home.path + "\\") + "Cannot open " + home.path +
                       "\\AREAFILE.KVX\r\n");
}

}  // namespace
