#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

// An orderly end still says the job was not done: status 1.
TEST(Startup, MissingIndexIsReportedWithStatusOne) {
  TempDir home;
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) + "Cannot open " +
                       HomeDirShown(home) + "AREAFILE.KVX\r\n");
}

void MakeReadOnly(const std::string& path) {
  ASSERT_EQ(chmod(path.c_str(), 0444), 0) << path;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The console of a run that passes every check with an empty index and an
// empty list; `shown` is the list name of the status line.
std::string EmptyRun(const std::string& home_dir,
                     const std::string& shown = "FILEBONE.NA") {
  return PlainBanner(home_dir) + ReadingLine(shown) + UpdatingLine() +
         SummaryLine(0);
}

TEST(Startup, EmptyIndexAndListEndWithTheSummary) {
  TempDir home;
  WriteEmptyAreaFiles(home.path + "/");
  WriteFileBytes(home / "FILEBONE.NA", "");
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, EmptyRun(HomeDirShown(home)));
  // FEh reaches the console as the UTF-8 of its glyph.
  const std::string summary =
      "\xE2\x96\xA0 0 FILEBONE areas found and changed\r\n";
  ASSERT_GE(r.err.size(), summary.size());
  EXPECT_EQ(r.err.substr(r.err.size() - summary.size()), summary);
  EXPECT_EQ(ReadFileBytes(home / "AREAFILE.KVX"), "");
  EXPECT_EQ(ReadFileBytes(home / "AREAFILE.KV"), "");
}

// The checks run in a fixed order and the first failure ends the run with
// status 1, with nothing but its line after the banner and nothing on
// standard output. The preview makes the same checks in the same order and
// ends with the same line and status, without the banner; a case it does
// not share says so.
TEST(Startup, OrderlyEndsOfBothProgramsInTheirOrder) {
  enum Preview {
    kSameArgs,        // the preview is given the same arguments
    kAfterAnOption,   // ... behind an option of its own, --tsv
    kToolOnly,        // the preview ends otherwise (its own tests say how)
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& home)> prepare;
    std::vector<std::string> args;
    std::string message;  // "%" stands for the home directory
    Preview preview;
  } cases[] = {
      {"nothing there", [](const std::string&) {}, {},
       "Cannot open %AREAFILE.KVX", kSameArgs},
      {"only the index missing",
       [](const std::string& h) {
         WriteFileBytes(h + "AREAFILE.KV", "");
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {}, "Cannot open %AREAFILE.KVX", kSameArgs},
      {"record file missing",
       [](const std::string& h) { WriteFileBytes(h + "AREAFILE.KVX", ""); },
       {}, "Cannot open %AREAFILE.KV", kSameArgs},
      {"record file and list missing, list named",
       [](const std::string& h) { WriteFileBytes(h + "AREAFILE.KVX", ""); },
       {"list.txt"}, "Cannot open %AREAFILE.KV", kAfterAnOption},
      // The preview only reads the area files: read-only ones are fine.
      {"read-only index",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
         MakeReadOnly(h + "AREAFILE.KVX");
       },
       {}, "Cannot open %AREAFILE.KVX", kToolOnly},
      {"read-only record file",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
         MakeReadOnly(h + "AREAFILE.KV");
       },
       {}, "Cannot open %AREAFILE.KV", kToolOnly},
      {"index is a directory",
       [](const std::string& h) {
         MakeDir(h + "AREAFILE.KVX");
         WriteFileBytes(h + "AREAFILE.KV", "");
       },
       {}, "Cannot open %AREAFILE.KVX", kSameArgs},
      {"record file is a directory",
       [](const std::string& h) {
         WriteFileBytes(h + "AREAFILE.KVX", "");
         MakeDir(h + "AREAFILE.KV");
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {}, "Cannot open %AREAFILE.KV", kSameArgs},
      {"default list missing", WriteEmptyAreaFiles, {},
       "Cannot find FILEBONE.NA file", kSameArgs},
      {"default list is a directory",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         MakeDir(h + "FILEBONE.NA");
       },
       {}, "Cannot find FILEBONE.NA file", kSameArgs},
      {"named list missing, default present",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {"list.txt"}, "Cannot find LIST.TXT file", kAfterAnOption},
      {"named list shown as typed, upper-cased", WriteEmptyAreaFiles,
       {"lists\\Area.lst"}, "Cannot find LISTS\\AREA.LST file", kSameArgs},
      // The preview refuses a second name.
      {"only the first argument counts",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {"missing.lst", "FILEBONE.NA"}, "Cannot find MISSING.LST file",
       kToolOnly},
      // The first argument is always the list, so do_zoze has no /? help,
      // on Windows either (the preview has).
      {"/? is a list's name",
       [](const std::string& h) {
         WriteEmptyAreaFiles(h);
         WriteFileBytes(h + "FILEBONE.NA", "");
       },
       {"/?"}, "Cannot find /? file", kToolOnly},
  };
  for (const Case& c : cases) {
    for (const bool preview : {false, true}) {
      if (preview && c.preview == kToolOnly) continue;
      SCOPED_TRACE(std::string(c.name) + (preview ? ", preview" : ""));
      TempDir home, cwd;
      const std::string home_dir = HomeDirShown(home);
      c.prepare(home.path + "/");
      RunOptions o = OptionsFor(home, cwd);
      o.args = c.args;
      if (preview) {
        o.binary = PreviewPath();
        if (c.preview == kAfterAnOption) o.args.insert(o.args.begin(), "--tsv");
      }
      const std::string line = WithHomeDir(c.message, home_dir) + "\r\n";
      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, preview ? line : PlainBanner(home_dir) + line);
    }
  }
}

// A socket's name in the file system, left behind by a server that is gone.
void MakeSocket(const std::string& path) {
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path) << path;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);
}

// What stands at `path`: a regular file's bytes, or the kind of file.
std::string Contents(const std::string& path) {
  namespace fs = std::filesystem;
  if (fs::is_symlink(path)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_fifo(path)) return "FIFO";
  if (fs::is_socket(path)) return "socket";
  return ReadFileBytes(path);
}

// An area file must be a regular file, or a link to one. Anything else is
// refused as a file that cannot be opened, before a byte is read or
// written: a FIFO would hang the index read (hence the time limit), and a
// device would take the rewrites and keep none of them.
TEST(Startup, AreaFilesMustBeRegularFiles) {
  struct Case {
    const char* file;
    const char* kind;
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {"AREAFILE.KVX", "FIFO", MakeFifo},
      {"AREAFILE.KV", "FIFO", MakeFifo},
      {"AREAFILE.KV", "socket", MakeSocket},
      {"AREAFILE.KV", "link to /dev/zero",
       [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"AREAFILE.KV", "link to /dev/null",
       [](auto& p) { std::filesystem::create_symlink("/dev/null", p); }},
      {"AREAFILE.KV", "link to /dev/full",
       [](auto& p) { std::filesystem::create_symlink("/dev/full", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + c.kind);
    Home home;
    BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
    const std::string path = home.dir / c.file;
    std::filesystem::remove(path);
    c.make(path);
    RunOptions o = OptionsFor(home);
    o.time_limit_seconds = 10;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) + "Cannot open " +
                         HomeDirShown(home) + c.file + "\r\n");
    const bool index = path == home.kvx();
    EXPECT_EQ(Contents(home.kvx()), index ? c.kind : home.index);
    EXPECT_EQ(Contents(home.kv()), index ? home.records : c.kind);
  }

  // A link to a regular file is that file: its record is rewritten.
  Home home;
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  TempDir elsewhere;
  std::filesystem::rename(home.kv(), elsewhere / "records");
  std::filesystem::create_symlink(elsewhere / "records", home.kv());
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                       SummaryLine(1));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()),
            WithDescription(home.records, "New description"));
  EXPECT_EQ(Contents(home.kv()), "link to " + (elsewhere / "records"));
}

// The list may be any readable file but a directory, so it can be piped in:
// on standard input (`zcat list.gz | do_zoze /dev/stdin`) or through a FIFO.
// The list is longer than a pipe holds, so it comes in many reads.
TEST(Startup, ListCanBePipedIn) {
  if (const char* why = Unsupported(Needs::kFifo)) GTEST_SKIP() << why;
  const std::string list = "%" + std::string(200000, 'c') + "\r\n" +
                           ListLine("FIRST", "Piped first") +
                           ListLine("SECOND", "Piped second");
  for (bool on_stdin : {true, false}) {
    SCOPED_TRACE(on_stdin ? "standard input" : "FIFO");
    Home home;
    BuildHome(home, {{"FIRST", "old 1"}, {"SECOND", "old 2"}}, "");
    std::filesystem::remove(home.list());
    RunOptions o = OptionsFor(home);
    o.time_limit_seconds = 30;
    if (on_stdin) {
      o.args = {"/dev/stdin"};
      o.stdin_bytes = list;
    } else {
      MakeFifo(home.list());
      o.fifo_feeds[home.list()] = list;
    }
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ConsoleUpTo(home,
                                 ProgressFound("FIRST", "Piped first") +
                                     ProgressFound("SECOND", "Piped second"),
                                 on_stdin ? "/DEV/STDIN" : "FILEBONE.NA") +
                         SummaryLine(2));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()),
              WithDescription(OldRecord(home, 0), "Piped first") +
                  WithDescription(OldRecord(home, 1), "Piped second"));
  }
}

// On Windows a list can come through a named pipe, from a server that
// sends it, flushes it and disconnects: the disconnect ends the list, and
// the run is the one a file gives. Meanwhile another program may rename the
// area files that the preview has open: it shares them for that.
TEST(Startup, ListCanComeThroughANamedPipe) {
  if (const char* why = Unsupported(Needs::kNamedPipe)) GTEST_SKIP() << why;
  const std::string list = "%" + std::string(200000, 'c') + "\r\n" +
                           ListLine("FIRST", "Piped first") +
                           ListLine("SECOND", "Piped second");
  const std::string pipe =
      "\\\\.\\pipe\\zoze-e2e-" + std::to_string(getpid());
  Home home;
  BuildHome(home, {{"FIRST", "old 1"}, {"SECOND", "old 2"}}, list);
  RunOptions o = OptionsFor(home);
  o.time_limit_seconds = 60;
  o.binary = ListPipeServerPath();

  // The preview, with AREAFILE.KV renamed while it waits on its list.
  RunOptions from_file = OptionsFor(home);
  from_file.binary = PreviewPath();
  const RunResult expected = RunTool(from_file);
  ASSERT_EQ(expected.status, 0);
  const std::string renamed = home.kv() + ".OLD";
  o.args = {pipe, home.list(), home.kv(), renamed, PreviewPath()};
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(ReadFileBytes(renamed), home.records);
  if (std::filesystem::exists(renamed)) {
    EXPECT_FALSE(std::filesystem::exists(home.kv()));
    std::filesystem::rename(renamed, home.kv());
  }

  o.args = {pipe, home.list(), "-", "-", ToolPath()};
  r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ConsoleUpTo(home,
                               ProgressFound("FIRST", "Piped first") +
                                   ProgressFound("SECOND", "Piped second"),
                               "\\\\.\\PIPE\\ZOZE-E2E-" +
                                   std::to_string(getpid())) +
                       SummaryLine(2));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()),
            WithDescription(OldRecord(home, 0), "Piped first") +
                WithDescription(OldRecord(home, 1), "Piped second"));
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
         WriteFileBytes(other + "my.lst", "other");
         WriteFileBytes(c + "my.lst", "cwd");
         WriteFileBytes(h + "my.lst", "home");
       },
       [](auto& other) { return std::vector<std::string>{other + "my.lst"}; },
       "other"},
      {"further arguments ignored",
       [](auto&, auto& c, auto&) {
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
    WriteEmptyAreaFiles(home.path + "/");
    c.prepare(home.path + "/", cwd.path + "/", other.path + "/");
    RunOptions o = OptionsFor(home, cwd);
    o.args = c.args(other.path + "/");
    const std::string shown =
        o.args.empty() ? "FILEBONE.NA" : Upper(o.args.front());
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) + ReadingLine(shown) +
                         "\r! Invalid line: " + c.read + "\r\n" +
                         UpdatingLine() + SummaryLine(0));
  }
}

const char* const kTooLong =
    "Home directory too long: KAVOLIN and a closing backslash must fit in 80 "
    "bytes";

// KAVOLIN becomes the home directory: a backslash appended unless it is
// empty or already ends in one, trailing spaces kept. A value that this
// would make longer than 80 characters is refused before any file is
// opened: cut, it would name another place.
TEST(Startup, HomeDirectoryFromKavolin) {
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
         WriteEmptyAreaFiles(cwd);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{std::nullopt, ""};
       },
       ""},
      {"not set, nothing in the working directory",
       [](auto&, auto&) { return Setup{std::nullopt, ""}; },
       "Cannot open AREAFILE.KVX"},
      {"empty",
       [](auto&, auto& cwd) {
         WriteEmptyAreaFiles(cwd);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{"", ""};
       },
       ""},
      // On Windows the environment's names ignore letter case.
      {"the name must be upper case",
       [](auto& tmp, auto& cwd) {
         WriteEmptyAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{tmp, EnvironmentNamesIgnoreCase() ? tmp + "\\" : "",
                      true};
       },
       EnvironmentNamesIgnoreCase() ? "" : "Cannot open AREAFILE.KVX"},
      {"a backslash is appended",
       [](auto& tmp, auto& cwd) {
         WriteEmptyAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         std::string home = tmp.substr(0, tmp.size() - 1);
         return Setup{home, home + "\\"};
       },
       ""},
      {"ending in a backslash gets no second one",
       [](auto& tmp, auto& cwd) {
         WriteEmptyAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         std::string home = tmp.substr(0, tmp.size() - 1) + "\\";
         return Setup{home, home};
       },
       ""},
      {"ending in a slash still gets one",
       [](auto& tmp, auto& cwd) {
         WriteEmptyAreaFiles(tmp);
         WriteFileBytes(cwd + "FILEBONE.NA", "");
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
         MakeDir(tmp + "home  ");
         WriteEmptyAreaFiles(tmp + "home  /");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{tmp + "home  ", tmp + "home  \\"};
       },
       ""},
      {"79 characters: the backslash makes 80",
       [](auto& tmp, auto& cwd) {
         std::string dir = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(dir);
         WriteEmptyAreaFiles(dir + "/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{dir, dir + "\\"};
       },
       ""},
      {"80 characters ending in a backslash",
       [](auto& tmp, auto& cwd) {
         std::string dir = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(dir);
         WriteEmptyAreaFiles(dir + "/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{dir + "\\", dir + "\\"};
       },
       ""},
      // Each value below would be cut to a name of another place, which
      // holds area files: the run must refuse it rather than open them.
      {"80 characters: its backslash would be cut",
       [](auto& tmp, auto& cwd) {
         std::string home = tmp + std::string(80 - tmp.size(), 'p');
         WriteEmptyAreaFiles(home);  // the names glued to the 80
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{home, ""};
       },
       kTooLong},
      {"over 80 characters, cut at a slash: the parent directory",
       [](auto& tmp, auto& cwd) {
         std::string parent = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(parent);
         MakeDir(parent + "/mgr");
         WriteEmptyAreaFiles(parent + "/");
         WriteEmptyAreaFiles(parent + "/mgr/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{parent + "/mgr", ""};
       },
       kTooLong},
      {"over 80 characters, the 80th a backslash",
       [](auto& tmp, auto& cwd) {
         std::string dir = tmp + std::string(79 - tmp.size(), 'd');
         MakeDir(dir);
         WriteEmptyAreaFiles(dir + "/");
         WriteFileBytes(cwd + "FILEBONE.NA", "");
         return Setup{dir + "\\more", ""};
       },
       kTooLong},
      {"far longer than 255 characters",
       [](auto& tmp, auto&) { return Setup{tmp + std::string(300, 'x'), ""}; },
       kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp, cwd;
    if (tmp.path.size() > 60) GTEST_SKIP() << "temporary directory too long";
    Setup s = c.prepare(tmp.path + "/", cwd.path + "/");
    if (s.home_dir == "\\" && access("/AREAFILE.KVX", F_OK) == 0)
      continue;  // someone keeps area files in the root directory
    RunOptions o;
    if (s.kavolin) o.env[s.lower_case_name ? "kavolin" : "KAVOLIN"] = *s.kavolin;
    o.cwd = cwd.path;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, c.failure.empty() ? 0 : 1);
    EXPECT_EQ(r.out, "");
    if (c.failure.empty()) {
      EXPECT_EQ(r.err, EmptyRun(s.home_dir));
    } else {
      EXPECT_EQ(r.err, PlainBanner(s.home_dir) +
                           WithHomeDir(c.failure, s.home_dir) + "\r\n");
    }
    if (c.failure == kTooLong) {  // the preview takes KAVOLIN alike
      o.binary = PreviewPath();
      r = RunTool(o);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string(kTooLong) + "\r\n");
    }
  }
}

}  // namespace
