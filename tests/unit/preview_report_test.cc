/*
 * Hands the report writers small sets of entries, items and invalid lines and compares the text
 * they pass on. Items go into the description list and, with their list line, into items_; Collect
 * joins the written pieces in g_out. Both g_out and counts_ run on from call to call within a
 * test, so a second write needs g_out cleared first.
 */
#include "tool/preview_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standard_output.h"
#include "platform/system.h"
#include "tests/support/description_list_fixture.h"
#include "tool/preview_invalid_lines.h"

namespace {

std::string g_out;
void Collect(std::string_view line) { g_out += line; }

// The lines as written here, with LF, in the system's line end.
std::string Lines(const std::string& lf_text) {
  // Only LF is replaced: where the line end is CR LF, "a\n" becomes "a\r\n".
  std::string out;
  for (char c : lf_text) {
    if (c == '\n')
      out += kOutLineEnd;
    else
      out += c;
  }
  return out;
}

class PreviewReportTest : public DescriptionListTest {
 protected:
  void SetUp() override {
    DescriptionListTest::SetUp();
    // g_out outlives the fixture object, so without this a test would start with the text of the
    // one before.
    g_out.clear();
  }
  // An area line's item, as the reader stores it, on list line `line`.
  void Item(uint64_t line, const std::string& item) {
    // Add returns the first item with the same key: after "ONE First" as item 1, "one Second" is
    // item 2 but gets 1 here.
    items_.push_back(ItemFacts{line, Add(item), false});
  }
  std::vector<ItemFacts> items_;
  InvalidLines invalid_;
  ReportCounts counts_;
};

TEST_F(PreviewReportTest, EntriesAsLinesOrTsvAndCounted) {
  const std::vector<EntryResult> entries = {
      {EntryStatus::kChanged, "ONE", "Old\ttab", "New\\"},
      {EntryStatus::kSame, "TWO", "Kept", "Kept"},
      {EntryStatus::kAbsent, "THREE", "Not\rlisted", {}},
  };
  WriteEntryLines(entries, false, counts_, Collect);
  // A tab would break up a plain line, so it shows as a circle, while a backslash stays single.
  // TSV below escapes tab, CR and backslash, and has the absent entry's text with an empty last
  // column.
  EXPECT_EQ(g_out, Lines("changed ONE: Old\u25CBtab -> New\\\n"
                         "same TWO: Kept\n"
                         "absent THREE\n"));
  g_out.clear();
  WriteEntryLines(entries, true, counts_, Collect);
  EXPECT_EQ(g_out, Lines("changed\tONE\tOld\\ttab\tNew\\\\\n"
                         "same\tTWO\tKept\tKept\n"
                         "absent\tTHREE\tNot\\rlisted\t\n"));
  // Each status occurs once in the entries, and both writes add to the same counts: 1 + 1 = 2.
  EXPECT_EQ(counts_.changed, 2u);
  EXPECT_EQ(counts_.same, 2u);
  EXPECT_EQ(counts_.absent, 2u);
}

// Invalid lines and repeated items are two runs in line order, merged; an
// item that repeats a key names the line of its first item.
TEST_F(PreviewReportTest, SkippedLinesMergeInvalidAndRepeatedInLineOrder) {
  TakeInvalidLine(invalid_, 1, "bad one");
  Item(2, "ONE First");
  Item(3, "one Second");
  TakeInvalidLine(invalid_, 4, "bad four");
  TakeInvalidLine(invalid_, 5, "bad five");
  Item(6, "TWO x");
  Item(7, "ONE Third  spaced ");
  Item(8, "two Again");
  WriteSkippedLines(items_, invalid_, Collect);
  EXPECT_EQ(g_out, Lines("invalid line 1: bad one\n"
                         "repeated line 3 (line 2 wins): one: Second\n"
                         "invalid line 4: bad four\n"
                         "invalid line 5: bad five\n"
                         "repeated line 7 (line 2 wins): ONE: Third  spaced \n"
                         "repeated line 8 (line 6 wins): two: Again\n"));

  g_out.clear();
  std::vector<ItemFacts> none;
  WriteSkippedLines(none, InvalidLines{}, Collect);
  EXPECT_EQ(g_out, "");
}

// Past the lines kept, one line stands where the first of the rest would.
TEST_F(PreviewReportTest, InvalidLinesNotKeptAreOneLineInTheirPlace) {
  uint64_t number = 0;
  for (uint64_t k = 0; k < kShownInvalidLines; ++k)
    TakeInvalidLine(invalid_, ++number, "x");
  Item(++number, "AREA First");                  // 65,536
  TakeInvalidLine(invalid_, ++number, "lost");  // 65,537
  TakeInvalidLine(invalid_, ++number, "lost");
  Item(++number, "area Second");  // 65,539
  WriteSkippedLines(items_, invalid_, Collect);
  const std::string tail =
      Lines("invalid line 65535: x\n"
            "not shown: 2 more invalid lines, from line 65537 on\n"
            "repeated line 65539 (line 65536 wins): area: Second\n");
  // Keeps the subtraction below from wrapping round if too little was written.
  ASSERT_GT(g_out.size(), tail.size());
  EXPECT_EQ(g_out.substr(g_out.size() - tail.size()), tail);
}

TEST_F(PreviewReportTest, ListOnlyAreTheFirstOfEachKeyThatNoEntryFinds) {
  Item(1, "ONE Found");
  Item(2, "TWO Not found");
  Item(3, "two Repeated");
  // A tag of 59 bytes: the item ends in the space behind it.
  Item(4, std::string(59, 'T') + " ");
  items_[0].carried = true;
  WriteListOnlyLines(items_, counts_, Collect);
  EXPECT_EQ(g_out, Lines("list-only TWO: Not found\n"
                         "list-only " + std::string(59, 'T') + ": \n"));
  EXPECT_EQ(counts_.list_only, 2u);
}

TEST(PreviewReportLines, CountsLine) {
  std::string out;
  ReportCounts c;
  c.changed = 1;
  c.same = 2;
  c.absent = 3;
  c.list_only = 4;
  // More than 16 bits hold: cut to that size it would print as 4464.
  c.invalid = 70000;
  AppendCountsLine(out, c);
  EXPECT_EQ(out, Lines("summary: 1 changed, 2 same, 3 absent, 4 list-only, "
                       "70000 invalid lines\n"));
}

}  // namespace
