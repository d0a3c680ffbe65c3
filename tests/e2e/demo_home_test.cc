// The bundled demo home: the committed files are what the generator writes,
// and the tool does its job on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"

namespace {

const std::string kDemoHome = std::string(DO_ZOZE_SOURCE_DIR) + "/demo/home";
// A file added to the demo must be listed here as well: the name sets would still match without
// it, but its bytes would be neither compared nor copied.
const char* const kDemoFiles[] = {"FILEBONE.NA", "AREAFILE.KVX", "AREAFILE.KV"};

TEST(DemoHome, CommittedFilesAreWhatTheGeneratorWrites) {
  TempDir out;
  RunOptions o;
  o.binary = MAKE_DEMO_HOME_BINARY;
  o.args = {out.path};
  RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.err;

  // Sets, because a directory is iterated in no fixed order; a name missing on either side fails
  // the comparison.
  std::set<std::string> committed, written;
  for (const auto& e : std::filesystem::directory_iterator(kDemoHome))
    committed.insert(e.path().filename().string());
  for (const auto& e : std::filesystem::directory_iterator(out.path))
    written.insert(e.path().filename().string());
  EXPECT_EQ(committed, written);
  for (const char* name : kDemoFiles) {
    SCOPED_TRACE(name);
    std::string bytes = ReadFileBytes(out / name);
    // Two empty files would compare equal, so emptiness is refused on its own.
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadFileBytes(kDemoHome + "/" + name))
        << "demo/home is stale: rerun make_demo_home demo/home";
  }
}

TEST(DemoHome, ToolUpdatesACopyOfIt) {
  TempDir home;
  for (const char* name : kDemoFiles)
    WriteFileBytes(home / name, ReadFileBytes(kDemoHome + "/" + name));
  const std::string index = ReadFileBytes(home / "AREAFILE.KVX");
  const std::string records = ReadFileBytes(home / "AREAFILE.KV");
  TempDir elsewhere;  // as in the README: run from outside the home
  RunResult r = RunTool(OptionsFor(home, elsewhere));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("\r! Invalid line: Area NET.NEWS        0 !\r\n"),
            std::string::npos);
  EXPECT_NE(r.err.find(ProgressFound(
                "ham.radio", "Amateur radio: logging, packet, antennas")),
            std::string::npos);
  // Joined into one string, so the three must come directly after one another in this order.
  EXPECT_NE(r.err.find(ProgressNotFound("LOCAL.CDROM") +
                       ProgressNotFound("LOCAL.UPLOAD") +
                       ProgressNotFound("NET.NEWS")),
            std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - SummaryLine(9).size()), SummaryLine(9));
  EXPECT_EQ(ReadFileBytes(home / "AREAFILE.KVX"), index);
  std::string after = ReadFileBytes(home / "AREAFILE.KV");
  // The loop below indexes both strings by the size of one, so it needs equal sizes.
  ASSERT_EQ(after.size(), records.size());
  // Without this, a run that wrote nothing would pass the loop below.
  EXPECT_NE(after, records);
  // Only description fields change: every byte outside 24-74 of each record
  // is as it was.
  for (size_t i = 0; i < after.size(); ++i) {
    // Byte 750 gives 750 % 724 = 26, inside the description of the second record, and is skipped;
    // byte 799 gives 75 and must be unchanged.
    size_t in_record = i % 724;
    if (in_record < 24 || in_record > 74) {
      ASSERT_EQ(after[i], records[i]) << "byte " << i;
    }
  }
}

}  // namespace
