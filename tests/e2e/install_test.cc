// An install puts the tool and the preview under the prefix, where a user
// looks for them: on Linux with their manual pages, on Windows with
// README.txt and the demo home.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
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
  if (ManualPagesInstalled()) {
    for (const std::string name : {"do_zoze", "do_zoze_preview"}) {
      EXPECT_EQ(ReadFileBytes(InstalledManualPage(prefix.path, name)),
                ReadFileBytes(MadeManualFile(name + ".1")))
          << name;
    }
  } else {  // Windows: README.txt as the build made it, and the demo home
    const std::string readme = ReadFileBytes(MadeManualFile("README.txt"));
    EXPECT_EQ(ReadFileBytes(prefix.path + "/README.txt"), readme);
    // What README.txt says the folder holds is what is installed (and so
    // what the ZIP holds): "    NAME  what it is" in its section.
    std::set<std::string> listed, installed;
    const std::regex heading("[A-Z][A-Z :]*"), entry("    ([^ ]+)  .*");
    bool in_section = false;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::smatch m;
      if (std::regex_match(line, heading))
        in_section = line == "WHAT IS IN THIS FOLDER";
      else if (in_section && std::regex_match(line, m, entry))
        listed.insert(std::regex_replace(m[1].str(), std::regex("\\\\"), "/"));
    }
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(prefix.path))
      if (e.is_regular_file())
        installed.insert(
            std::filesystem::relative(e.path(), prefix.path).generic_string());
    EXPECT_EQ(listed, installed);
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
