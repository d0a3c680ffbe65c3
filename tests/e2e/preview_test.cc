// The preview as a user sees it: its report and its --tsv lines, its
// options and its ends, that it changes nothing, and that what it calls
// changed is exactly what a following do_zoze run changes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/code_page_list.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

RunResult RunPreview(const Home& home, std::vector<std::string> args = {}) {
  RunOptions o = OptionsFor(home);
  o.binary = PreviewPath();
  o.args = std::move(args);
  return RunTool(o);
}

// The report as written with LF line ends, in the line end of the
// program's system: CR LF from a Windows program, as Windows text files end
// their lines.
std::string Report(const std::string& lf_text) {
  std::string out;
  for (char c : lf_text) {
    if (c == '\n')
      out += ReportLineEnd();
    else
      out += c;
  }
  return out;
}

// `text` with the CR of each CR LF taken out: the text that Report() turns
// back into `text` when, and only when, every line of it ends as the
// system's text files end theirs.
std::string WithLfLineEnds(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] != '\r' || k + 1 == text.size() || text[k + 1] != '\n')
      out += text[k];
  return out;
}

const std::string kFiftyFive =
    "Fifty-five characters here, five more than records hold";

// A home with one area of every kind the report tells apart. The index has
// an eighth entry, "changed", that shares CHANGED's record, so that it sees
// the record as CHANGED's rewrite leaves it.
void BuildReportHome(Home& home) {
  BuildHome(home,
            {{"CHANGED", "Old text"},
             {"same.case", "Kept as it is"},
             {"ABSENT", "Not in the list"},
             {"LONG", kFiftyFive.substr(0, 50)},
             {"CTRL", "bel\abs\blf\ncr\resc\x1b"},
             {"SHORTER", "A long old description"},
             {"REPEAT", "First one"}},
            "% Comment line\r\n" +                                    // 1
                ListLine("CHANGED", "New text") +                     // 2
                ListLine("SAME.CASE", "Kept as it is") +              // 3
                "Area NET.NEWS 0 !\r\n"                               // 4
                "\r\n" +                                              // 5
                ListLine("LONG", kFiftyFive) +                        // 6
                ListLine("CTRL", "tab\there back\\slash") +           // 7
                ListLine("SHORTER", "A long") +                       // 8
                ListLine("REPEAT", "First one") +                     // 9
                ListLine("NEW.AREA", "Not carried by the manager") +  // 10
                ListLine("repeat", "Second one") +                    // 11
                ListLine("CHANGED", "Loses too") +                    // 12
                "  one two\a\n" +                                     // 13
                ListLine("other.new", "Also not carried"));           // 14
  home.index += IndexEntryBytes("changed", 0);
  WriteFileBytes(home.kvx(), home.index);
}

TEST(Preview, ReportShowsEntriesSkippedLinesListOnlyAreasAndCounts) {
  Home home;
  BuildReportHome(home);
  RunResult r = RunPreview(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");  // no banner, no progress
  EXPECT_EQ(r.out, Report(
            "changed CHANGED: Old text -> New text\n"
            "same same.case: Kept as it is\n"
            "absent ABSENT\n"
            "same LONG: " + kFiftyFive.substr(0, 50) + "\n"
            "changed CTRL: bel\u2022bs\u25D8lf\u25D9cr\u266Aesc\u2190 -> "
            "tab\u25CBhere back\\slash\n"
            "changed SHORTER: A long old description -> A long\n"
            "same REPEAT: First one\n"
            "same changed: New text\n"
            "invalid line 4: Area NET.NEWS 0 !\n"
            "repeated line 11 (line 9 wins): repeat: Second one\n"
            "repeated line 12 (line 2 wins): CHANGED: Loses too\n"
            "invalid line 13:   one two\u2022\n"
            "list-only NEW.AREA: Not carried by the manager\n"
            "list-only other.new: Also not carried\n"
            "summary: 3 changed, 4 same, 1 absent, 2 list-only, "
            "2 invalid lines\n"));
}

TEST(Preview, TsvHasTheEntriesAloneWithEscapes) {
  Home home;
  BuildReportHome(home);
  RunResult r = RunPreview(home, {"--tsv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Report(
            "changed\tCHANGED\tOld text\tNew text\n"
            "same\tsame.case\tKept as it is\tKept as it is\n"
            "absent\tABSENT\tNot in the list\t\n"
            "same\tLONG\t" + kFiftyFive.substr(0, 50) + "\t" +
                kFiftyFive.substr(0, 50) + "\n"
            "changed\tCTRL\tbel\u2022bs\u25D8lf\\ncr\\resc\u2190\t"
            "tab\\there back\\\\slash\n"
            "changed\tSHORTER\tA long old description\tA long\n"
            "same\tREPEAT\tFirst one\tFirst one\n"
            "same\tchanged\tNew text\tNew text\n"));
}

// A record shared by two entries: the later one reads it as the earlier
// one's rewrite leaves it, in the preview as in the run.
TEST(Preview, SharedRecordIsJudgedAsTheEarlierRewriteLeavesIt) {
  Home home;
  BuildHome(home, {{"ONE", "Old one"}, {"TWO", "Two as is"}},
            ListLine("ONE", "New one") + ListLine("TWO", "Two as is") +
                ListLine("THREE", "Three new") + ListLine("FOUR", "Three new"));
  home.index += IndexEntryBytes("THREE", 724) + IndexEntryBytes("FOUR", 724);
  WriteFileBytes(home.kvx(), home.index);
  RunResult r = RunPreview(home, {"--tsv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Report(
            "changed\tONE\tOld one\tNew one\n"
            "same\tTWO\tTwo as is\tTwo as is\n"
            "changed\tTHREE\tTwo as is\tThree new\n"
            "same\tFOUR\tThree new\tThree new\n"));

  RunResult run = RunTool(OptionsFor(home));
  EXPECT_EQ(run.status, 0);
  const std::string kv = ReadFileBytes(home.kv());
  EXPECT_EQ(kv.substr(0, 724), WithDescription(OldRecord(home, 0), "New one"));
  EXPECT_EQ(kv.substr(724), WithDescription(OldRecord(home, 1), "Three new"));

  // Records that overlap: BETA's, 30 bytes into ALPHA's, has its length
  // byte on ALPHA's 30th character and its text right behind. ALPHA's new
  // description gives BETA the one it has in the list.
  Home overlap;
  const std::string alpha = "Head " + std::string(24, 'p') + "" +
                            "Beta  words";
  BuildHome(overlap, {{"ALPHA", "Old alpha"}, {"UNUSED", "x"}},
            ListLine("ALPHA", alpha) + ListLine("BETA", "Beta  words"));
  overlap.index = IndexEntryBytes("ALPHA", 0) + IndexEntryBytes("BETA", 30);
  WriteFileBytes(overlap.kvx(), overlap.index);
  r = RunPreview(overlap, {"--tsv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("changed\tALPHA\t", 0), 0u);
  EXPECT_NE(r.out.find("\nsame\tBETA\t"), std::string::npos) << r.out;
  EXPECT_EQ(RunTool(OptionsFor(overlap)).status, 0);
  EXPECT_EQ(ReadFileBytes(overlap.kv()),
            WithDescription(overlap.records, alpha));
}

struct FileState {
  std::string bytes;
  struct timespec mtime;
};

FileState StateOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {ReadFileBytes(path), st.st_mtim};
}

void ExpectUnchanged(const std::string& path, const FileState& before) {
  SCOPED_TRACE(path);
  FileState now = StateOf(path);
  EXPECT_TRUE(now.bytes == before.bytes);
  EXPECT_EQ(now.mtime.tv_sec, before.mtime.tv_sec);
  EXPECT_EQ(now.mtime.tv_nsec, before.mtime.tv_nsec);
}

// Back-dates a file, so that any write to it would show in its time.
void SetOldTime(const std::string& path) {
  struct timespec times[2] = {{946684800, 123456789}, {946684800, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The status word of each --tsv line, in index order.
std::vector<std::string> Statuses(const std::string& tsv) {
  std::vector<std::string> statuses;
  size_t start = 0;
  while (start < tsv.size()) {
    size_t end = tsv.find('\n', start);
    statuses.push_back(tsv.substr(start, tsv.find('\t', start) - start));
    start = end + 1;
  }
  return statuses;
}

TEST(Preview, ChangedIsExactlyWhatTheFollowingRunChanges) {
  Home home;
  BuildReportHome(home);
  // LONG's length byte says 51, beyond the field: its text reads as the
  // list's first 50 characters, but the run writes the length 50.
  home.records[3 * 724 + 24] = 51;
  WriteFileBytes(home.kv(), home.records);
  SetOldTime(home.kvx());
  SetOldTime(home.kv());
  const FileState index = StateOf(home.kvx()), records = StateOf(home.kv());

  RunResult report = RunPreview(home);
  RunResult tsv = RunPreview(home, {"--tsv"});
  ASSERT_EQ(report.status, 0);
  ASSERT_EQ(tsv.status, 0);
  ExpectUnchanged(home.kvx(), index);
  ExpectUnchanged(home.kv(), records);

  // Entry k's record is at offset 724 k, but for the last entry, which
  // shares the first record.
  const std::vector<std::string> statuses = Statuses(tsv.out);
  ASSERT_EQ(statuses.size(), 8u);
  EXPECT_EQ(statuses[3], "changed");
  std::map<size_t, bool> called_changed;  // record number -> any entry
  int found = 0;
  for (size_t k = 0; k < statuses.size(); ++k) {
    const size_t record = k < 7 ? k : 0;
    called_changed[record] |= statuses[k] == "changed";
    found += statuses[k] != "absent";
  }

  RunResult run = RunTool(OptionsFor(home));
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.err.find(SummaryLine(found)), std::string::npos);
  const std::string after = ReadFileBytes(home.kv());
  ASSERT_EQ(after.size(), home.records.size());
  for (const auto& [record, changed] : called_changed) {
    SCOPED_TRACE("record " + std::to_string(record));
    EXPECT_EQ(after.compare(record * 724, 724, home.records, record * 724,
                            724) != 0,
              changed);
  }

  RunResult again = RunPreview(home, {"--tsv"});
  EXPECT_EQ(again.status, 0);
  for (const std::string& status : Statuses(again.out))
    EXPECT_NE(status, "changed");
  EXPECT_NE(RunPreview(home).out.find("summary: 0 changed, 7 same,"),
            std::string::npos);
}

TEST(Preview, ReadOnlyAreaFilesAreFine) {
  Home home;
  BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "New text"));
  ASSERT_EQ(chmod(home.kvx().c_str(), 0444), 0);
  ASSERT_EQ(chmod(home.kv().c_str(), 0444), 0);
  ASSERT_EQ(chmod(home.list().c_str(), 0444), 0);
  RunResult r = RunPreview(home, {"--tsv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Report("changed\tAREA\tOld\tNew text\n"));
}

// One case for each exit status; how the options are read is the unit
// table's (preview_options_test.cc), what the program prints is here.
TEST(Preview, Options) {
  const std::string hint = "; do_zoze_preview --help shows the usage\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::function<void(const RunResult&)> check;
  } cases[] = {
      {"-h", {"-h"}, 0,
       [](const RunResult& r) {
         // Every line ends as the system's text files end theirs.
         ASSERT_FALSE(r.out.empty());
         EXPECT_EQ(r.out, Report(WithLfLineEnds(r.out)));
         EXPECT_EQ(r.out.back(), '\n');
         EXPECT_EQ(r.out.rfind(Report("Usage: do_zoze_preview [--tsv] "
                                      "[--codepage N] [--] [LIST-FILE]\n"),
                               0),
                   0u);
         // The code pages, wrapped under the option's text.
         std::string unwrapped = WithLfLineEnds(r.out);
         for (size_t at; (at = unwrapped.find("\n                 ")) !=
                         std::string::npos;)
           unwrapped.replace(at, 18, " ");
         EXPECT_NE(unwrapped.find("one of " + KnownCodePagesShown() + ";"),
                   std::string::npos)
             << unwrapped;
         // Windows users ask with /? too.
         EXPECT_EQ(r.out.find(Report("\n  /?             show this help\n")) ==
                       std::string::npos,
                   !SlashQuestionShowsHelp());
         EXPECT_EQ(r.err, "");
       }},
      {"--version", {"--version"}, 0,
       [](const RunResult& r) {
         EXPECT_EQ(r.out, Report("do_zoze_preview " DO_ZOZE_VERSION "\n"));
         EXPECT_EQ(r.err, "");
       }},
      {"/? after --, a name everywhere", {"--", "/?"}, 1,
       [](const RunResult& r) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err, "Cannot find /? file\r\n");
       }},
      {"--codepage with an unknown one", {"--codepage", "1252", "FILEBONE.NA"},
       2,
       [&](const RunResult& r) {
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(r.err,
                   "do_zoze_preview: unknown code page '1252' for --codepage: "
                   "it takes " + KnownCodePagesShown() + hint);
       }},
  };
  Home home;
  BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "From FILEBONE.NA"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunPreview(home, c.args);
    EXPECT_EQ(r.status, c.status);
    c.check(r);
  }
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// An argument the usage hint echoes is shown as its characters, but it
// cannot break its one line or ring the bell: CR, LF, BEL and BS, and the
// characters that reorder or hide text, show as the glyphs of their bytes,
// as in either program's code-page message and in every name.
TEST(Preview, UsageHintIsOneLineWhateverTheArgumentHolds) {
  const std::string hint = "; do_zoze_preview --help shows the usage\r\n";
  const std::string codes =
      "' for --codepage: it takes " + KnownCodePagesShown();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"--codepage N", {"--codepage", "866\nX"},
       "unknown code page '866\u25D9X" + codes},
      {"--codepage=N", {"--codepage=\r866\a\b"},
       "unknown code page '\u266A866\u2022\u25D8" + codes},
      {"unknown option", {"-x\r\nrm -rf /"},
       "unknown option '-x\u266A\u25D9rm -rf /'"},
      {"an unknown option as typed", {"--b\xC3\xBC" "cher"},
       "unknown option '--b\xC3\xBC" "cher'"},
      {"a right-to-left override in it", {"--a\xE2\x80\xAE" "b"},
       "unknown option '--a\u0393\u00C7\u00AB" "b'"},
      {"words after the list's name", {"FILEBONE.NA", "a\nb\rc\ad\be"},
       "unexpected 'a\u25D9b\u266Ac\u2022d\u25D8e' after the list file's name"},
  };
  Home home;
  BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "New"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunPreview(home, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "do_zoze_preview: " + c.err + hint);
  }
}

// A fault ends the preview with do_zoze's number and report, and with no
// part of the report: the files are read to their end before it starts.
TEST(Preview, FatalErrorsAreDoZozesAndComeAlone) {
  Home home;
  BuildHome(home, {{"FIRST", "Old"}, {"SECOND", "Old"}},
            ListLine("FIRST", "New") + ListLine("SECOND", "New"));
  home.index += IndexEntryBytes("BEYOND", 2 * 724 - 100);
  WriteFileBytes(home.kvx(), home.index);

  RunResult preview = RunPreview(home);
  EXPECT_EQ(preview.status, 100);
  EXPECT_EQ(preview.out, "Error 100 at read AREAFILE.KV.\r\n");
  EXPECT_EQ(preview.err, "");
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  RunResult run = RunTool(OptionsFor(home));
  EXPECT_EQ(run.status, preview.status);
  EXPECT_EQ(run.out, preview.out);

  // Standard output closed: the report cannot be written.
  Home small;
  BuildHome(small, {{"AREA", "Old"}}, ListLine("AREA", "New"));
  RunOptions o = OptionsFor(small);
  o.binary = PreviewPath();
  o.closed_fds = {1};
  EXPECT_EQ(RunTool(o).status, ErrorNumber(SystemError::kClosedHandle));
}

// The report keeps the first 65,535 invalid lines; the rest are one line,
// where the first of them would stand in line order, and the summary counts
// every one.
TEST(Preview, InvalidLinesPastTheFirst65535AreOneLine) {
  std::string invalid, shown;
  for (int i = 1; i <= 65535; ++i) {
    invalid += "bad " + std::to_string(i) + "\r\n";
    shown += "invalid line " + std::to_string(i) + ": bad " +
             std::to_string(i) + "\n";
  }
  const std::string area = ListLine("ONE", "First one");  // line 65,536
  Home home;
  BuildHome(home, {{"ONE", "Old"}},
            invalid + area + "bad 65537\r\n" + ListLine("one", "Second one") +
                "bad 65539\r\n");
  RunResult r = RunPreview(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out ==
              Report("changed ONE: Old -> First one\n" + shown +
                     "not shown: 2 more invalid lines, from line 65537 on\n"
                     "repeated line 65538 (line 65536 wins): one: Second one\n"
                     "summary: 1 changed, 0 same, 0 absent, 0 list-only, "
                     "65537 invalid lines\n"))
      << r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0);

  // Exactly 65,535 are all shown.
  WriteFileBytes(home.list(), invalid + area);
  r = RunPreview(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out ==
              Report("changed ONE: Old -> First one\n" + shown +
                     "summary: 1 changed, 0 same, 0 absent, 0 list-only, "
                     "65535 invalid lines\n"))
      << r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0);
}

// A tag of 59 bytes fills its item with the space behind it, and the cut to
// 60 bytes leaves no room for a description: the rows show the tag without
// that space. One of 58 bytes keeps a byte of its description.
TEST(Preview, TagOfFiftyNineBytesIsShownWithoutTheSpaceBehindIt) {
  const std::string tag59 = "LONG." + std::string(54, 'T');
  const std::string tag58 = "LONG." + std::string(53, 'E');
  ASSERT_EQ(tag59.size(), 59u);
  Home home;
  BuildHome(home, {{"AREA", "Old"}},
            ListLine(tag59, "Cut away") + ListLine(tag59, "Cut as well") +
                ListLine(tag58, "Kept in part"));
  RunResult r = RunPreview(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Report(
            "absent AREA\n"
            "repeated line 2 (line 1 wins): " + tag59 + ": \n"
            "list-only " + tag59 + ": \n"
            "list-only " + tag58 + ": K\n"
            "summary: 0 changed, 0 same, 1 absent, 2 list-only, "
            "0 invalid lines\n"));
}

}  // namespace
