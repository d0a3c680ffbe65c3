// An install puts the tool, the preview and their manual pages under the
// prefix, where a user looks for them.
#include <gtest/gtest.h>

#include <string>

#include "tests/area_fixtures.h"
#include "tests/tool_runner.h"

namespace {

TEST(Install, PutsTheToolAndItsPageUnderThePrefix) {
  TempDir prefix;
  RunOptions o;
  o.binary = DO_ZOZE_CMAKE;
  o.args = {"--install", DO_ZOZE_BUILD_DIR, "--prefix", prefix.path};
  RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  for (const std::string page : {"do_zoze.1", "do_zoze_preview.1"}) {
    EXPECT_EQ(ReadFileBytes(prefix / ("share/man/man1/" + page)),
              ReadFileBytes(std::string(DO_ZOZE_SOURCE_DIR) + "/doc/" + page))
        << page;
  }
  // The installed binary is the tool, and runs.
  TempDir home;
  RunOptions run = OptionsFor(home);
  run.binary = prefix / "bin/do_zoze";
  RunResult installed = RunTool(run);
  EXPECT_EQ(installed.status, 1);
  EXPECT_EQ(installed.err, PlainBanner(HomeDirShown(home)) + "Cannot open " +
                               HomeDirShown(home) + "AREAFILE.KVX\r\n");
  // The preview beside it.
  run.binary = prefix / "bin/do_zoze_preview";
  RunResult preview = RunTool(run);
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(preview.err,
            "Cannot open " + HomeDirShown(home) + "AREAFILE.KVX\r\n");
}

}  // namespace
