/*
 * Runs the tool against small sets of files in fresh temporary directories and compares its whole
 * console output with text put together by the fixture helpers. The larger tests are tables: each
 * case has a function that writes its files, and one loop then sets KAVOLIN, the working directory
 * and the arguments, calls RunTool and checks the result. Files must be in place before that call.
 * A home directory is spelled in two ways here, with a final slash to create files and with a
 * final backslash for the text the tool is expected to show.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/area_fixtures.h"
#include "tests/tool_runner.h"

namespace {

// One empty directory serves as home and working directory, so the index is the first thing
// missing and its line is the only one after the banner.
TEST(Startup, MissingIndexIsReportedWithStatusZero) {
  TempDir home;
  RunOptions o;
  o.env["KAVOLIN"] = home.path;
  o.cwd = home.path;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(home.path + "\\") + "Cannot open " + home.path +
                       "\\AREAFILE.KVX\r\n");
}

// An empty area index and record file named `prefix` + their names: enough
// for a run to get past the area file checks.
void WriteAreaFiles(const std::string& prefix) {
  // The prefix is joined to the names as it stands, so a directory needs its final slash. A prefix
  // of "/tmp/xpp" gives "/tmp/xppAREAFILE.KVX", which the 80-character cases of
  // HomeDirectoryFromKavolin rely on.
  WriteFileBytes(prefix + "AREAFILE.KVX", "");
  WriteFileBytes(prefix + "AREAFILE.KV", "");
}

void MakeDir(const std::string& path) {
  // A failed ASSERT returns from this helper only; the calling case runs on with the failure
  // recorded.
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}

void MakeReadOnly(const std::string& path) {
  // Mode 0444 clears the write bits and leaves the file readable. That is enough to have an area
  // file refused, while a list with the same mode is still accepted.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0) << path;
}

std::string Upper(std::string s) {
  // Only a to z change, by 32: 'a' (97) becomes 'A' (65). Backslashes, dots and digits stay, so
  // "lists\Area.lst" becomes "LISTS\AREA.LST".
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The console of a run that passes every check with an empty index and an
// empty list; `shown` is the list name of the status line.
std::string EmptyRun(const std::string& home_dir,
                     const std::string& shown = "FILEBONE.NA") {
  // The pieces stand in the order the tool prints them. An empty list leaves no progress text
  // between the updating line and the summary, and an empty index keeps the count at 0.
  return PlainBanner(home_dir) + ReadingLine(shown) + UpdatingLine() +
         SummaryLine(0);
}

TEST(Startup, EmptyIndexAndListEndWithTheSummary) {
  TempDir home;
  WriteAreaFiles(home.path + "/");
  WriteFileBytes(home / "FILEBONE.NA", "");
  RunOptions o;
  o.env["KAVOLIN"] = home.path;
  o.cwd = home.path;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, EmptyRun(home.path + "\\"));
  // FEh reaches the console as the UTF-8 of its glyph.
  const std::string summary =
      "\xE2\x96\xA0 0 FILEBONE areas found and changed\r\n";
  // Without this check a shorter output would make the unsigned subtraction below wrap, and substr
  // would throw instead of reporting a plain failure.
  ASSERT_GE(r.err.size(), summary.size());
  EXPECT_EQ(r.err.substr(r.err.size() - summary.size()), summary);
  // With no entries there is nothing to update, so both area files must still be empty after the
  // run.
  EXPECT_EQ(ReadFileBytes(home / "AREAFILE.KVX"), "");
  EXPECT_EQ(ReadFileBytes(home / "AREAFILE.KV"), "");
}

// The checks run in a fixed order and the first failure ends the run, with
// nothing but its line after the banner and nothing on standard output.
TEST(Startup, FailuresInTheirOrder) {
  // The order under test is index, record file, list. Where a case has several things wrong, the
  // message must name the earliest: with record file and list both missing, the record file is
  // reported.
  struct Case {
    const char* name;
    std::function<void(const std::string& home)> prepare;
    std::vector<std::string> args;
    std::string message;  // "%" stands for the home directory
  } cases[] = {
      {"nothing there", [](const std::string&) {}, {},
       "Cannot open %AREAFILE.KVX"},
      {"only the index missing",
       [](const std::string& h) {
         // The other two files exist here, which shows that the index is required in its own
         // right.
         WriteFileBytes(h + "AREAFILE.KV", "");
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {}, "Cannot open %AREAFILE.KVX"},
      {"record file missing",
       [](const std::string& h) { WriteFileBytes(h + "AREAFILE.KVX", ""); },
       {}, "Cannot open %AREAFILE.KV"},
      {"record file and list missing, list named",
       [](const std::string& h) { WriteFileBytes(h + "AREAFILE.KVX", ""); },
       {"list.txt"}, "Cannot open %AREAFILE.KV"},
      {"read-only index",
       [](const std::string& h) {
         // All three files are present, so the mode of the index is the only possible cause of the
         // failure.
         WriteAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
         MakeReadOnly(h + "AREAFILE.KVX");
       },
       {}, "Cannot open %AREAFILE.KVX"},
      {"read-only record file",
       [](const std::string& h) {
         WriteAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
         MakeReadOnly(h + "AREAFILE.KV");
       },
       {}, "Cannot open %AREAFILE.KV"},
      {"index is a directory",
       [](const std::string& h) {
         // The name exists but is no file; the message must be the same as for a missing index.
         MakeDir(h + "AREAFILE.KVX");
         WriteFileBytes(h + "AREAFILE.KV", "");
       },
       {}, "Cannot open %AREAFILE.KVX"},
      {"record file is a directory",
       [](const std::string& h) {
         WriteFileBytes(h + "AREAFILE.KVX", "");
         MakeDir(h + "AREAFILE.KV");
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {}, "Cannot open %AREAFILE.KV"},
      {"default list missing", [](const std::string& h) { WriteAreaFiles(h); },
       {}, "Cannot find FILEBONE.NA file"},
      {"default list is a directory",
       [](const std::string& h) {
         WriteAreaFiles(h);
         MakeDir(h + "FILEBONE.NA");
       },
       {}, "Cannot find FILEBONE.NA file"},
      {"named list missing, default present",
       [](const std::string& h) {
         // The default list is there as bait: a named list that is missing must not fall back to
         // it.
         WriteAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {"list.txt"}, "Cannot find LIST.TXT file"},
      {"named list shown as typed, upper-cased",
       [](const std::string& h) { WriteAreaFiles(h); },
       {"lists\\Area.lst"}, "Cannot find LISTS\\AREA.LST file"},
      {"only the first argument counts",
       [](const std::string& h) {
         // The second argument names a list that exists, so the run would get past this check if
         // it tried further arguments.
         WriteAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {"missing.lst", "FILEBONE.NA"}, "Cannot find MISSING.LST file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Home and working directory are kept apart so that the area files can be found through
    // KAVOLIN alone.
    TempDir home, cwd;
    const std::string home_dir = home.path + "\\";
    c.prepare(home.path + "/");
    RunOptions o;
    o.env["KAVOLIN"] = home.path;
    o.cwd = cwd.path;
    o.args = c.args;
    std::string message = c.message;
    // Messages about the list hold no "%" and stay as they are. For a home of "/tmp/ab",
    // "%AREAFILE.KV" becomes "/tmp/ab\AREAFILE.KV".
    if (size_t at = message.find('%'); at != std::string::npos)
      message.replace(at, 1, home_dir);
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, PlainBanner(home_dir) + message + "\r\n");
  }
}

// Where the list is found: the name unchanged (relative to the working
// directory) first, then behind the home directory. Each candidate list
// holds one word, so the invalid-line report shows which one was read.
TEST(Startup, ListFileLookup) {
  struct Case {
    const char* name;
    // home and cwd end in '/'; `other` is a third directory.
    std::function<void(const std::string& home, const std::string& cwd,
                       const std::string& other)>
        prepare;
    // A function rather than a fixed vector, because the absolute path case needs the name of a
    // directory that is created only when the loop reaches it.
    std::function<std::vector<std::string>(const std::string& other)> args;
    std::string read;  // the word of the list that was read
  } cases[] = {
      {"working directory before home",
       [](auto& h, auto& c, auto&) {
         WriteFileBytes(c + "FILEBONE.NA", "cwd");
         WriteFileBytes(h + "FILEBONE.NA", "home");
       },
       [](auto&) { return std::vector<std::string>{}; }, "cwd"},
      {"home when absent from the working directory",
       [](auto& h, auto&, auto&) { WriteFileBytes(h + "FILEBONE.NA", "home"); },
       [](auto&) { return std::vector<std::string>{}; }, "home"},
      {"a directory in the way is passed over",
       [](auto& h, auto& c, auto&) {
         // The directory has the list's name and comes first in the lookup; the search must go on
         // to the home directory instead of failing there.
         MakeDir(c + "FILEBONE.NA");
         WriteFileBytes(h + "FILEBONE.NA", "home");
       },
       [](auto&) { return std::vector<std::string>{}; }, "home"},
      {"read-only list accepted",
       [](auto& h, auto&, auto&) {
         WriteFileBytes(h + "FILEBONE.NA", "home");
         MakeReadOnly(h + "FILEBONE.NA");
       },
       [](auto&) { return std::vector<std::string>{}; }, "home"},
      {"lower-case name on disk",
       [](auto&, auto& c, auto&) { WriteFileBytes(c + "filebone.na", "cwd"); },
       [](auto&) { return std::vector<std::string>{}; }, "cwd"},
      {"named list behind home",
       [](auto& h, auto& c, auto&) {
         // The default list lies in the directory searched first, so reading "home" proves that
         // the given name is tried in both places and the default in neither.
         WriteFileBytes(c + "FILEBONE.NA", "cwd");
         WriteFileBytes(h + "list.txt", "home");
       },
       [](auto&) { return std::vector<std::string>{"list.txt"}; }, "home"},
      {"named list in both places",
       [](auto& h, auto& c, auto&) {
         WriteFileBytes(c + "list.txt", "cwd");
         WriteFileBytes(h + "list.txt", "home");
       },
       [](auto&) { return std::vector<std::string>{"list.txt"}; }, "cwd"},
      {"named list in other letter case",
       [](auto& h, auto&, auto&) { WriteFileBytes(h + "List.Txt", "home"); },
       [](auto&) { return std::vector<std::string>{"LIST.TXT"}; }, "home"},
      {"absolute path opened unchanged",
       [](auto& h, auto& c, auto& other) {
         // All three directories hold a my.lst, so the word read tells whether the absolute path
         // was used without putting another directory before it.
         WriteFileBytes(other + "my.lst", "other");
         WriteFileBytes(c + "my.lst", "cwd");
         WriteFileBytes(h + "my.lst", "home");
       },
       [](auto& other) { return std::vector<std::string>{other + "my.lst"}; },
       "other"},
      {"further arguments ignored",
       [](auto&, auto& c, auto&) {
         // b.lst exists and would show "second" if it were read; c.lst is never created, and its
         // absence must cause no message.
         WriteFileBytes(c + "a.lst", "first");
         WriteFileBytes(c + "b.lst", "second");
       },
       [](auto&) {
         return std::vector<std::string>{"a.lst", "b.lst", "c.lst"};
       },
       "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home, cwd, other;
    // The area file checks come before the list, so each case needs these files to reach the
    // lookup at all.
    WriteAreaFiles(home.path + "/");
    c.prepare(home.path + "/", cwd.path + "/", other.path + "/");
    RunOptions o;
    o.env["KAVOLIN"] = home.path;
    o.cwd = cwd.path;
    o.args = c.args(other.path + "/");
    // The status line shows the argument in upper case, not the path where the list was found, so
    // a list behind the home directory is still shown by its bare name.
    const std::string shown =
        o.args.empty() ? "FILEBONE.NA" : Upper(o.args.front());
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The list is read before updating starts, which puts the invalid-line report between the two
    // status lines.
    EXPECT_EQ(r.err, PlainBanner(home.path + "\\") + ReadingLine(shown) +
                         "\r! Invalid line: " + c.read + "\r\n" +
                         UpdatingLine() + SummaryLine(0));
  }
}

// KAVOLIN becomes the home directory: cut to 80 characters, a backslash
// appended unless it is empty or already ends in one (cut to 80 again),
// trailing spaces kept.
TEST(Startup, HomeDirectoryFromKavolin) {
  // What a case hands back after writing its files. The optional keeps an unset KAVOLIN apart from
  // an empty one, two different inputs that must both give an empty home directory.
  struct Setup {
    std::optional<std::string> kavolin;  // nullopt: not set
    std::string home_dir;                // the HomeDir the run must show
    bool lower_case_name = false;        // KAVOLIN given as "kavolin"
  };
  struct Case {
    const char* name;
    // Given a scratch directory (ending in '/') and the working directory,
    // writes the files and says what KAVOLIN is and what must be shown.
    std::function<Setup(const std::string& tmp, const std::string& cwd)>
        prepare;
    std::string failure;  // empty: the run passes every check
  } cases[] = {
      {"not set: names relative to the working directory",
       [](auto&, auto& cwd) {
         // An empty home directory leaves the bare names, so the area files belong in the working
         // directory.
         WriteAreaFiles(cwd);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{std::nullopt, ""};
       },
       ""},
      {"not set, nothing in the working directory",
       [](auto&, auto&) { return Setup{std::nullopt, ""}; },
       "Cannot open AREAFILE.KVX"},
      {"empty",
       [](auto&, auto& cwd) {
         WriteAreaFiles(cwd);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{"", ""};
       },
       ""},
      {"the name must be upper case",
       [](auto& tmp, auto&) {
         // The area files are where the lower-case variable points, so a run that accepted that
         // name would find them and not print the expected failure.
         WriteAreaFiles(tmp);
         return Setup{tmp, "", true};
       },
       "Cannot open AREAFILE.KVX"},
      {"a backslash is appended",
       [](auto& tmp, auto& cwd) {
         WriteAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         // Drops the final slash: "/tmp/ab/" gives a KAVOLIN of "/tmp/ab" and a shown directory of
         // "/tmp/ab\".
         std::string home = tmp.substr(0, tmp.size() - 1);
         return Setup{home, home + "\\"};
       },
       ""},
      {"ending in a backslash gets no second one",
       [](auto& tmp, auto& cwd) {
         WriteAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         std::string home = tmp.substr(0, tmp.size() - 1) + "\\";
         return Setup{home, home};
       },
       ""},
      {"ending in a slash still gets one",
       [](auto& tmp, auto& cwd) {
         WriteAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         // The name becomes "/tmp/ab/\AREAFILE.KVX"; with the backslash mapped to a slash, the
         // doubled slash still leads to the same directory.
         return Setup{tmp, tmp + "\\"};
       },
       ""},
      {"a single backslash is the root directory",
       [](auto&, auto&) {
         return Setup{std::string("\\"), "\\"};
       },
       "Cannot open \\AREAFILE.KVX"},
      {"trailing spaces are kept",
       [](auto& tmp, auto& cwd) {
         // Only the name with both spaces exists, so trimming them would make the index impossible
         // to open.
         MakeDir(tmp + "home  ");
         WriteAreaFiles(tmp + "home  /");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{tmp + "home  ", tmp + "home  \\"};
       },
       ""},
      {"79 characters: the backslash makes 80",
       [](auto& tmp, auto& cwd) {
         // With a tmp of 16 characters, 63 are added to reach 79, and the appended backslash is
         // the 80th.
         std::string dir = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(dir);
         WriteAreaFiles(dir + "/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{dir, dir + "\\"};
       },
       ""},
      {"80 characters: no room for a backslash",
       [](auto& tmp, auto& cwd) {
         // With a tmp of 16 characters, 64 are added. The last part is no directory but the start
         // of the file names, as in "pppAREAFILE.KVX".
         std::string home = tmp + std::string(80 - tmp.size(), 'p');
         WriteAreaFiles(home);  // the names follow the 80 characters directly
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{home, home};
       },
       ""},
      {"over 80 characters: the first 80 kept",
       [](auto& tmp, auto& cwd) {
         std::string home = tmp + std::string(80 - tmp.size(), 'p');
         WriteAreaFiles(home);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         // The backslash at the end is beyond the cut and must not count; the kept part ends in
         // "p".
         return Setup{home + "qqqqqqqqqq/rest\\", home};
       },
       ""},
      {"over 80 characters, the 80th a backslash",
       [](auto& tmp, auto& cwd) {
         std::string dir = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(dir);
         WriteAreaFiles(dir + "/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         // The value has 84 characters. The cut leaves the backslash as the last one, so none is
         // appended.
         return Setup{dir + "\\more", dir + "\\"};
       },
       ""},
      {"over 80 characters, missing files named from the 80",
       [](auto& tmp, auto&) {
         std::string home = tmp + std::string(80 - tmp.size(), 'p');
         return Setup{home + "qqqq", home};
       },
       "Cannot open %AREAFILE.KVX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp, cwd;
    // With the slash added, tmp has at most 61 characters, which leaves at least 18 to fill up to
    // 79. A path of 80 or more would make the unsigned counts in the cases wrap.
    if (tmp.path.size() > 60) GTEST_SKIP() << "temporary directory too long";
    Setup s = c.prepare(tmp.path + "/", cwd.path + "/");
    if (s.home_dir == "\\" && access("/AREAFILE.KVX", F_OK) == 0)
      continue;  // someone keeps area files in the root directory
    RunOptions o;
    // An unset KAVOLIN gets no entry at all, while an empty one is passed on as an empty string.
    if (s.kavolin) o.env[s.lower_case_name ? "kavolin" : "KAVOLIN"] = *s.kavolin;
    o.cwd = cwd.path;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    if (c.failure.empty()) {
      EXPECT_EQ(r.err, EmptyRun(s.home_dir));
    } else {
      std::string message = c.failure;
      if (size_t at = message.find('%'); at != std::string::npos)
        message.replace(at, 1, s.home_dir);
      EXPECT_EQ(r.err, PlainBanner(s.home_dir) + message + "\r\n");
    }
  }
}

}  // namespace
