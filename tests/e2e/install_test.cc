// An install puts the tool and the preview under the prefix, where a user
// looks for them: on Linux with their manual pages, on Windows with
// README.txt and the demo home.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

TEST(Install, PutsTheToolAndItsPageUnderThePrefix) {
  TempDir prefix;
  RunOptions o;
  o.binary = DO_ZOZE_CMAKE;
  o.args = {"--install", TheToolUnderTest().build_dir, "--prefix", prefix.path};
  RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const std::string source = DO_ZOZE_SOURCE_DIR;
  if (ManualPagesInstalledAsSource()) {
    for (const std::string name : {"do_zoze", "do_zoze_preview"}) {
      EXPECT_EQ(ReadFileBytes(InstalledManualPage(prefix.path, name)),
                ReadFileBytes(source + "/doc/" + name + ".1"))
          << name;
    }
  } else {  // Windows: README.txt as committed, and the demo home
    EXPECT_EQ(ReadFileBytes(prefix.path + "/README.txt"),
              ReadFileBytes(source + "/packaging/windows/README.txt"));
    for (const std::string name :
         {"AREAFILE.KVX", "AREAFILE.KV", "FILEBONE.NA"}) {
      EXPECT_EQ(ReadFileBytes(prefix.path + "/demo/home/" + name),
                ReadFileBytes(source + "/demo/home/" + name))
          << name;
    }
  }
  // The installed binary is the tool, and runs.
  TempDir home;
  RunOptions run = OptionsFor(home);
  run.binary = InstalledProgram(prefix.path, "do_zoze");
  RunResult installed = RunTool(run);
  EXPECT_EQ(installed.status, 1);
  EXPECT_EQ(installed.err, PlainBanner(HomeDirShown(home)) + "Cannot open " +
                               HomeDirShown(home) + "AREAFILE.KVX\r\n");
  // The preview beside it.
  run.binary = InstalledProgram(prefix.path, "do_zoze_preview");
  RunResult preview = RunTool(run);
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(preview.err,
            "Cannot open " + HomeDirShown(home) + "AREAFILE.KVX\r\n");
}

}  // namespace
