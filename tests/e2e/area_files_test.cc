// The two area files as the whole tool sees them: how much of the index is
// loaded, where records are read and written, and what a record that is not
// there does to the run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"

namespace {

// Writes the two area files as given and the list, runs the tool on them.
struct RawHome {
  Home home;
  RunResult Run(const std::string& index, const std::string& records,
                const std::string& list) {
    home.index = index;
    home.records = records;
    WriteFileBytes(home.kvx(), index);
    WriteFileBytes(home.kv(), records);
    WriteFileBytes(home.list(), list);
    return RunTool(OptionsFor(home));
  }
  std::string Console(const std::string& progress, int changed) const {
    return ConsoleUpTo(home, progress) + SummaryLine(changed);
  }
};

TEST(AreaIndex, ShortIndexFilesHoldOnlyWholeEntries) {
  const std::string record = PatternRecordBytes("Old text", 1);
  // A whole entry whose record would be rewritten, and whose offset is far
  // past the end of AREAFILE.KV, so that reading it would fail the run.
  const std::string bad = IndexEntryBytes("FOUND", 99999);
  const std::string good = IndexEntryBytes("FOUND", 0);
  struct Case {
    std::string index;
    std::string progress;
    int changed;
  } cases[] = {
      {"", "", 0},
      {bad.substr(0, 25), "", 0},
      {good + "\x7F", ProgressFound("FOUND", "New text here"), 1},
      {good + bad.substr(0, 25), ProgressFound("FOUND", "New text here"), 1},
  };
  for (const Case& c : cases) {
    RawHome h;
    RunResult r = h.Run(c.index, record, ListLine("FOUND", "New text here"));
    SCOPED_TRACE("index of " + std::to_string(c.index.size()) + " bytes");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, h.Console(c.progress, c.changed));
    EXPECT_EQ(ReadFileBytes(h.home.kvx()), c.index);
    EXPECT_EQ(ReadFileBytes(h.home.kv()),
              c.changed ? WithDescription(record, "New text here") : record);
  }
}

TEST(AreaIndex, OnlyTheFirst2000EntriesAreLoaded) {
  // 2,000 areas sharing one record, then entries whose records do not exist:
  // loading any of them would end the run with error 100.
  std::string index;
  for (int i = 1; i <= 2000; ++i)
    index += IndexEntryBytes("A" + std::to_string(i), 0);
  index += IndexEntryBytes("EXTRA", 1 << 30);
  index += IndexEntryBytes("A1", 1 << 30);
  index += "tail";
  const std::string record = PatternRecordBytes("Shared old description", 9);
  RawHome h;
  RunResult r = h.Run(index, record,
                      ListLine("EXTRA", "Never seen at all") +
                          ListLine("A2000", "The last one loaded"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.find("EXTRA"), std::string::npos);
  EXPECT_NE(r.err.find(ProgressFound("A2000", "The last one loaded") +
                       SummaryLine(1)),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(h.home.kvx()), index);
  EXPECT_EQ(ReadFileBytes(h.home.kv()),
            WithDescription(record, "The last one loaded"));
}

// A record that does not lie whole inside AREAFILE.KV ends the run when it is
// read, whether its tag is in the list or not: error 100 on standard output,
// the rewrites before it kept, nothing after it done, no summary line.
TEST(AreaRecord, RecordPastTheEndIsError100) {
  const std::string first = PatternRecordBytes("First old", 1);
  const std::string second = PatternRecordBytes("Second old", 2);
  const std::string records = first + second;
  const int32_t size = static_cast<int32_t>(records.size());
  const struct Case {
    int32_t offset;
    const char* tag;
  } cases[] = {
      {size - 723, "SHORT"},    // one byte too few
      {size, "ATEND"},          // at the very end
      {size + 5000, "BEYOND"},  // past it
      {size + 5000, "LISTED"},  // past it, and in the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::string index = IndexEntryBytes("ONE", 0) +
                              IndexEntryBytes(c.tag, c.offset) +
                              IndexEntryBytes("TWO", 724);
    RawHome h;
    RunResult r =
        h.Run(index, records,
              ListLine("ONE", "First new") + ListLine("TWO", "Second new") +
                  ListLine("LISTED", "Never written"));
    EXPECT_EQ(r.status, 100);
    EXPECT_EQ(r.out, "Error 100 at read AREAFILE.KV.\r\n");
    // The failing entry's tag is the last thing on the console.
    EXPECT_EQ(r.err,
              ConsoleUpTo(h.home, ProgressFound("ONE", "First new") + c.tag));
    EXPECT_EQ(ReadFileBytes(h.home.kvx()), index);
    EXPECT_EQ(ReadFileBytes(h.home.kv()),
              WithDescription(first, "First new") + second);
  }
}

TEST(AreaRecord, RecordEndingExactlyAtTheEndOfTheFileIsRead) {
  // Records need not start at 0 nor follow each other: the offset is used as
  // stored.
  const std::string record = PatternRecordBytes("Old", 3);
  const std::string records = std::string(100, '\xEE') + record;
  const std::string index = IndexEntryBytes("EDGE", 100);
  RawHome h;
  RunResult r = h.Run(index, records, ListLine("EDGE", "At the end"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, h.Console(ProgressFound("EDGE", "At the end"), 1));
  EXPECT_EQ(ReadFileBytes(h.home.kv()),
            std::string(100, '\xEE') + WithDescription(record, "At the end"));
  EXPECT_EQ(ReadFileBytes(h.home.kvx()), index);
}

TEST(AreaRecord, EntriesSharingAnOffsetEachSeeTheOtherOnesWrite) {
  const std::string record = PatternRecordBytes("Original", 4);
  const std::string index = IndexEntryBytes("FIRST", 0) +
                            IndexEntryBytes("OUTSIDE", 0) +
                            IndexEntryBytes("SECOND", 0);
  RawHome h;
  RunResult r = h.Run(index, record,
                      ListLine("FIRST", "A long first description") +
                          ListLine("SECOND", "Short one"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            h.Console(ProgressFound("FIRST", "A long first description") +
                          ProgressNotFound("OUTSIDE") +
                          ProgressFound("SECOND", "Short one"),
                      2));
  // The second write lands on the first one's: its old characters show
  // behind the shorter text.
  EXPECT_EQ(ReadFileBytes(h.home.kv()),
            WithDescription(WithDescription(record, "A long first description"),
                            "Short one"));
  EXPECT_EQ(ReadFileBytes(h.home.kvx()), index);
}

// A tag length byte above 20 is outside the format: the tag is its first 20
// characters, for the console and for the lookup, and the offset bytes behind
// it are not taken for characters.
TEST(AreaIndex, TagLengthAbove20ReadsAsItsFirst20Characters) {
  const std::string tag = "ABCDEFGHIJKLMNOPQRST";
  for (int length_byte : {21, 200, 255}) {
    SCOPED_TRACE(length_byte);
    const std::string record = PatternRecordBytes("Old", 5);
    const std::string index =
        IndexEntryBytes(tag, 0, length_byte) + IndexEntryBytes("NEXT", 0);
    RawHome h;
    RunResult r =
        h.Run(index, record,
              ListLine(tag + "U", "The longer tag") +
                  ListLine("abcdefghijklmnopqrst", "Twenty characters") +
                  ListLine("NEXT", "Still read"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, h.Console(ProgressFound(tag, "Twenty characters") +
                                   ProgressFound("NEXT", "Still read"),
                               2));
    EXPECT_EQ(ReadFileBytes(h.home.kvx()), index);
  }
}

}  // namespace
