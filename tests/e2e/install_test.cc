// An install puts the tool, the preview and their manual pages under the
// prefix, where a user looks for them, and on Linux the package's
// copyright file and changelog beside them.
#include <gtest/gtest.h>

#include <filesystem>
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

  for (const std::string name : {"do_zoze", "do_zoze_preview"}) {
    SCOPED_TRACE(name);
    const std::string page =
        ReadFileBytes(InstalledManualPage(prefix.path, name));
    if (ManualPagesInstalledAsSource()) {
      RunOptions gunzip;
      gunzip.binary = "/bin/gzip";
      gunzip.args = {"-dc"};
      gunzip.stdin_bytes = page;
      RunResult source = RunTool(gunzip);
      EXPECT_EQ(source.status, 0) << source.err;
      EXPECT_EQ(source.out, ReadFileBytes(std::string(DO_ZOZE_SOURCE_DIR) +
                                          "/doc/" + name + ".1"));
    } else {  // formatted, with CR LF line ends
      EXPECT_NE(page.find("KAVOLIN\r\n"), std::string::npos) << page;
    }
  }
  if (ManualPagesInstalledAsSource()) {
    const std::string docs = prefix.path + "/share/doc/do-zoze/";
    EXPECT_EQ(ReadFileBytes(docs + "copyright"),
              ReadFileBytes(std::string(DO_ZOZE_SOURCE_DIR) +
                            "/packaging/copyright"));
    EXPECT_TRUE(std::filesystem::exists(docs + "changelog.gz"));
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
