// The update pass as a user sees it: which areas are found, what their
// records hold afterwards, and the console stream of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"

namespace {

// Every test below but none of the checks on records go through here: the caller keeps `home`, so
// it can compare the files after the run with home.records. The index file must come out byte for
// byte as it was, whatever the run did, so that check is made here once for all.
RunResult RunHome(Home& home, const std::vector<Area>& areas,
                  const std::string& list) {
  BuildHome(home, areas, list);
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  return r;
}

// The description's length byte is at offset 24 of a 724-byte record and its characters start at
// 25. The new text has 13 characters and the old one 38, so the old tail shows whether a shorter
// text is padded or cleared.
TEST(UpdatePass, RewritesOnlyTheDescriptionsLengthAndNewCharacters) {
  Home home;
  const std::string old_text = "An old description, thirty-eight bytes";
  RunResult r = RunHome(home, {{"ALPHA", old_text}, {"BETA", "Beta old"}},
                        ListLine("ALPHA", "Short new one"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  const std::string before = OldRecord(home, 0);
  const std::string after = RecordNow(home, 0);
  // Fatal on purpose: the loop and the substr below count on a whole record.
  ASSERT_EQ(after.size(), 724u);
  // Offsets 24 to 37, the length byte and 13 characters, may differ; each other byte must match
  // the old record.
  for (size_t i = 0; i < after.size(); ++i)
    if (i < 24 || i > 24 + 13) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  // The old characters behind the shorter text stay.
  EXPECT_EQ(after.substr(24, 1 + old_text.size()),
            "\x0D"
            "Short new one" +
                old_text.substr(13));
  // BETA has no list line, so its record must not change at all.
  EXPECT_EQ(RecordNow(home, 1), OldRecord(home, 1));
}

TEST(UpdatePass, DescriptionOver50IsShownWholeAndStoredAsItsFirst50) {
  const std::string text =
      "Fifty-five characters here, five more than records hold";
  ASSERT_EQ(text.size(), 55u);
  Home home;
  RunResult r = RunHome(home, {{"LONG", "Old"}}, ListLine("LONG", text));
  EXPECT_NE(r.err.find(ProgressFound("LONG", text)), std::string::npos);
  EXPECT_EQ(RecordNow(home, 0), WithDescription(OldRecord(home, 0), text));
  // Read straight from the record, so the cut to 50 does not rest on WithDescription alone.
  EXPECT_EQ(RecordNow(home, 0)[24], 50);
}

// The two list lines differ only in case and so name one tag. Progress comes in index order, and
// the summary counts index entries, not list lines: DUP and dup both take the first line's text,
// which makes 2.
TEST(UpdatePass, FirstListLineWinsAndEveryIndexEntryIsLookedUp) {
  Home home;
  RunResult r = RunHome(
      home, {{"DUP", "Old one"}, {"OTHER", "Old two"}, {"dup", "Old 3"}},
      ListLine("DUP", "The first line wins") +
          ListLine("Dup", "The second line loses"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(
      r.err.find(ProgressFound("DUP", "The first line wins") +
                 ProgressNotFound("OTHER") +
                 ProgressFound("dup", "The first line wins") + SummaryLine(2)),
      std::string::npos);
  EXPECT_EQ(RecordNow(home, 0),
            WithDescription(OldRecord(home, 0), "The first line wins"));
  EXPECT_EQ(RecordNow(home, 1), OldRecord(home, 1));
  EXPECT_EQ(RecordNow(home, 2),
            WithDescription(OldRecord(home, 2), "The first line wins"));
}

// Tags match without regard to the case of a to z, and of nothing else:
// bytes 32 apart that are not letters, and code page 437 letters, differ.
TEST(UpdatePass, TagsMatchIgnoringTheCaseOfAsciiLettersOnly) {
  // The first three pairs must match. The rest must not, among them [ and { (5Bh and 7Bh), which
  // clearing bit 20h would make equal, and a tag that is only the start of the other, tried both
  // ways round.
  struct Case {
    std::string index_tag, list_tag;
    bool found;
  } cases[] = {
      {"lower.case", "LOWER.CASE", true},
      {"MiXeD_1", "mIxEd_1", true},
      {"EXACT", "EXACT", true},
      {"\x84RGER", "\x8ERGER", false},  // a-umlaut and A-umlaut
      {"[AREA]", "{AREA}", false},
      {"@HOME", "`HOME", false},
      {"TAG_1", "TAG-1", false},
      {"TAG", "TAGS", false},
      {"TAGS", "TAG", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index_tag + " / " + c.list_tag);
    // A new home for each case, so no earlier rewrite can pass for this one's.
    Home home;
    RunResult r = RunHome(home, {{c.index_tag, "Old text"}},
                          ListLine(c.list_tag, "New text"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(SummaryLine(c.found ? 1 : 0)), std::string::npos);
    EXPECT_EQ(RecordNow(home, 0),
              c.found ? WithDescription(OldRecord(home, 0), "New text")
                      : OldRecord(home, 0));
  }
}

// The count follows the tag match, not a difference in the bytes.
TEST(UpdatePass, FoundAreaIsCountedEvenWhenItsDescriptionIsUnchanged) {
  Home home;
  RunResult r = RunHome(home, {{"SAME", "Same words as the list"}},
                        ListLine("SAME", "Same words as the list"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(ProgressFound("SAME", "Same words as the list") +
                       SummaryLine(1)),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// Comparing the whole stream also shows that the comment and the blank line draw no "Invalid line"
// message.
TEST(UpdatePass, EmptyListReadsEveryRecordAndChangesNone) {
  Home home;
  RunResult r = RunHome(home, {{"ONE", "Old one"}, {"TWO", "Old two"}},
                        "% nothing but a comment\r\n\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressNotFound("ONE") +
                                         ProgressNotFound("TWO")) +
                       SummaryLine(0));
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// The whole console stream of a small run, byte for byte, spelled out here
// rather than built from the fixtures' pieces.
TEST(UpdatePass, ConsoleStreamOfASmallRun) {
  // LOCAL has no list line and shows as its bare tag; BROKEN has no text after the "!" and is
  // reported as invalid. That leaves three areas found.
  Home home;
  RunResult r = RunHome(home,
                        {{"ALPHA", "Alpha old"},
                         {"LOCAL", "Not in the list"},
                         {"gr\x81n", "Old"},
                         {"LONG.ONE", "Old"}},
                        "% Areas of the test net\r\n"
                        "\r\n"
                        "Area ALPHA 0 ! Alpha's new text\r\n"
                        "Area BROKEN 0 !\r\n"
                        "Area GR\x81N 0 ! Sch\x94ne gr\x81ne Dateien\r\n"
                        "Area LONG.ONE 0 ! 0123456789 0123456789 0123456789 "
                        "0123456789 0123456\r\n");
  // Wipes a progress line: back to column one, 79 blanks over the old text, and back again for the
  // next one.
  const std::string blank = "\r" + std::string(79, ' ') + "\r";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // Bytes 81h and 94h of the list appear here as UTF-8 characters, while the records checked below
  // keep the original bytes.
  EXPECT_EQ(
      r.err,
      "\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA "
      "file.\r\n"
      "Writes the area list's descriptions into the file areas of "
      "AREAFILE.KV.\n\r\r\n"
      "Using " +
          home.dir.path +
          "\\\n\r\r\n"
          "\u25A0 Reading FILEBONE.NA file\r\n"
          "\r! Invalid line: Area BROKEN 0 !\r\n"
          "\r\u25A0 Updating area descriptions\r\n"
          "ALPHA -> Alpha's new text" +
          blank + "LOCAL" + blank +
          "gr\u00FCn -> Sch\u00F6ne gr\u00FCne Dateien" + blank +
          "LONG.ONE -> 0123456789 0123456789 0123456789 0123456789 0123456" +
          blank + "\u25A0 3 FILEBONE areas found and changed\r\n");
  EXPECT_EQ(RecordNow(home, 2),
            WithDescription(OldRecord(home, 2), "Sch\x94ne gr\x81ne Dateien"));
  // The list's text has 51 characters, four groups of 11 and then 7, so the console shows the
  // final 6 and the record drops it.
  EXPECT_EQ(
      RecordNow(home, 3),
      WithDescription(OldRecord(home, 3),
                      "0123456789 0123456789 0123456789 0123456789 012345"));
}

}  // namespace
