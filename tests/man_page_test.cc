// The manual pages render without a single warning, and an install puts the
// tool, the preview and their pages where a user looks for them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/area_fixtures.h"
#include "tests/tool_runner.h"
#include "tests/tool_system.h"

namespace {

const std::string kManPage = std::string(DO_ZOZE_SOURCE_DIR) + "/doc/do_zoze.1";
const std::string kPreviewManPage =
    std::string(DO_ZOZE_SOURCE_DIR) + "/doc/do_zoze_preview.1";

// The program's path on PATH, or empty.
std::string FindProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

TEST(ManPage, RendersWithoutWarnings) {
  const std::string groff = FindProgram("groff");
  if (groff.empty()) GTEST_SKIP() << "groff is not installed";
  for (const std::string& page : {kManPage, kPreviewManPage}) {
    SCOPED_TRACE(page);
    RunOptions o;
    o.binary = groff;
    o.args = {"-man", "-Tutf8", "-ww", "-z", page};
    o.env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Install, PutsTheToolAndItsPageUnderThePrefix) {
  TempDir prefix;
  RunOptions o;
  o.binary = DO_ZOZE_CMAKE;
  o.args = {"--install", DO_ZOZE_BUILD_DIR, "--prefix", prefix.path};
  RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  for (const auto& [name, source] :
       {std::pair{"do_zoze", kManPage}, {"do_zoze_preview", kPreviewManPage}}) {
    SCOPED_TRACE(name);
    const std::string page =
        ReadFileBytes(InstalledManualPage(prefix.path, name));
    if (ManualPagesInstalledAsSource()) {
      EXPECT_EQ(page, ReadFileBytes(source));
    } else {  // formatted, with CR LF line ends
      EXPECT_NE(page.find("KAVOLIN\r\n"), std::string::npos) << page;
    }
  }
  // The installed binary is the tool, and runs.
  TempDir home;
  RunOptions run;
  run.binary = InstalledProgram(prefix.path, "do_zoze");
  run.env["KAVOLIN"] = home.path;
  RunResult installed = RunTool(run);
  EXPECT_EQ(installed.status, 1);
  EXPECT_EQ(installed.err, PlainBanner(home.path + "\\") + "Cannot open " +
                               home.path + "\\AREAFILE.KVX\r\n");
  // The preview beside it.
  run.binary = InstalledProgram(prefix.path, "do_zoze_preview");
  RunResult preview = RunTool(run);
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(preview.err, "Cannot open " + home.path + "\\AREAFILE.KVX\r\n");
}

}  // namespace
