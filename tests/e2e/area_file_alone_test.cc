// AREAFILE.KV while another program is at it: open when the run starts,
// opened, shortened or replaced during the run, or the run's file-size
// limit lowered meanwhile. Every such run ends before the other program can
// meet a half-done write, with every record whole and the file never made
// longer; the other program goes on only once the tool has ended.
//
// Where timing decides, the run is stopped in the console write of a found
// description (standard error a one-page pipe nobody reads), the record
// read and not yet written; the other action comes then.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/another_user_posix.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

// Whether the tool under test keeps AREAFILE.KV in `dir` to itself against
// the test's own calls: the Linux build, where the kernel gives write
// leases on files in `dir` (not on every file system; the tool then runs on
// without one).
bool LeasesWork(const std::string& dir) {
  if (Unsupported(Needs::kLeaseAgainstTheTest)) return false;
  const std::string probe = dir + "/lease.probe";
  WriteFileBytes(probe, "x");
  int fd = open(probe.c_str(), O_RDWR);
  bool works = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  if (fd >= 0) close(fd);
  unlink(probe.c_str());
  return works;
}

// Whether the process `pid` still has `path` open. A process lets go of its
// files as it ends, before its parent can see it ended, so this tells
// whether the tool still holds the file the moment another program's call
// on it returns.
bool HoldsFileOpen(pid_t pid, const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) != 0) return false;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(fds, ec)) {
    struct stat st;
    if (stat(e.path().c_str(), &st) == 0 && st.st_dev == file.st_dev &&
        st.st_ino == file.st_ino)
      return true;
  }
  return false;
}

// A home whose run waits in the console write of `found`, the description
// of CUT (the third area): FIRST rewritten, SKIPPED only read, CUT's record
// read and not yet written, BEYOND never reached. Invalid list lines make
// the console text before that write end just short of the pipe's page.
struct HeldRun {
  Home home;
  std::string found = " -> Cut short meanwhile";
  std::string console;  // everything written before the held write
};

void BuildHeldRun(HeldRun& h) {
  const size_t page = OnePagePipeSize();
  BuildHome(h.home,
            {{"FIRST", "old 1"},
             {"SKIPPED", "old 2"},
             {"CUT", "old 3"},
             {"BEYOND", "old 4"}},
            "");
  const std::string progress =
      ProgressFound("FIRST", "New first") + ProgressNotFound("SKIPPED") + "CUT";
  const std::string before_padding = PlainBanner(HomeDirShown(h.home)) +
                                     ReadingLine() + UpdatingLine() + progress;
  // The write of `found` must be the first that does not fit.
  const size_t target = page - h.found.size() / 2;
  ASSERT_GE(target, before_padding.size() + 20);
  size_t need = target - before_padding.size();
  std::string list, invalid_lines;
  while (need > 0) {  // each line shows as CR, "! Invalid line: ", it, CR LF
    size_t shown = std::min<size_t>(need, 19 + 200);
    if (need - shown > 0 && need - shown < 20) shown = need - 20;
    const std::string word(shown - 19, 'x');
    list += word + "\r\n";
    invalid_lines += "\r! Invalid line: " + word + "\r\n";
    need -= shown;
  }
  list += ListLine("FIRST", "New first") + ListLine("CUT", h.found.substr(4)) +
          ListLine("BEYOND", "Never written");
  WriteFileBytes(h.home.list(), list);
  h.console = PlainBanner(HomeDirShown(h.home)) + ReadingLine() +
              invalid_lines + UpdatingLine() + progress;
  ASSERT_EQ(h.console.size(), target);
}

// What AREAFILE.KV holds once FIRST alone is rewritten.
std::string FirstRewritten(const Home& home) {
  return WithDescription(OldRecord(home, 0), "New first") +
         home.records.substr(724);
}

// A program that has AREAFILE.KV open when the run starts (the manager, an
// editor, a backup), for reading or for writing, keeps the tool out: one
// line, status 1, both files as they were. The preview, which only reads,
// still runs beside it.
TEST(AreaFileAlone, OpenInAnotherProgramWhenTheRunStarts) {
  if (const char* why = Unsupported(Needs::kLeaseAgainstTheTest))
    GTEST_SKIP() << why;
  Home home;
  if (!LeasesWork(home.dir.path))
    GTEST_SKIP() << "no leases on this file system";
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  for (int flags : {O_RDONLY, O_RDWR}) {
    SCOPED_TRACE(flags);
    int other = open(home.kv().c_str(), flags);
    ASSERT_GE(other, 0);
    RunResult r = RunTool(OptionsFor(home));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) +
                         "AREAFILE.KV is open in another program\r\n");
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);

    RunOptions preview = OptionsFor(home);
    preview.binary = PreviewPath();
    EXPECT_EQ(RunTool(preview).status, 0);
    close(other);
  }
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(RecordNow(home, 0),
            WithDescription(OldRecord(home, 0), "New description"));
}

// Run by a user who neither owns AREAFILE.KV nor is root, the tool gets no
// lease: it runs as it always has, also beside another program that has the
// file open, guarded only by the checks before each record write.
TEST(AreaFileAlone, WithoutALeaseTheRunGoesOn) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  if (const char* why = CannotRunAsAnotherUser()) GTEST_SKIP() << why;
  Home home;
  if (!LeasesWork(home.dir.path))
    GTEST_SKIP() << "the tool keeps no lease here";
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  for (const std::string& name : {home.kvx(), home.kv(), home.list()})
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
  ASSERT_EQ(chmod(home.dir.path.c_str(), 0755), 0);
  int other = open(home.kv().c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  RunResult r = RunTool(AsAnotherUser(OptionsFor(home), nobody, nogroup));
  close(other);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                       SummaryLine(1));
  EXPECT_EQ(RecordNow(home, 0),
            WithDescription(OldRecord(home, 0), "New description"));
}

// Another program opens AREAFILE.KV for writing, or makes it shorter (into
// the record that the run has just read), while the run waits in a console
// write. The other program waits; the tool writes no further record, ends
// with error 101 at once, without waiting for its console, and only then
// does the other program go on: the file keeps the rewrites made before,
// and a shortened file keeps the length the other program gave it, with no
// hole. Where the kernel gives no lease, the size check before the write
// still keeps the record from landing past the new end.
TEST(AreaFileAlone, OpenedOrShortenedMeanwhileWaitsForTheToolToEnd) {
  const off_t cut = 2 * 724 + 300;  // into CUT's record
  for (bool shorten : {true, false}) {
    SCOPED_TRACE(shorten ? "truncate" : "open");
    HeldRun h;
    BuildHeldRun(h);
    const bool leased = LeasesWork(h.home.dir.path);
    if (!leased && !shorten) continue;  // an open then changes nothing
    bool acted = false, tool_let_go_first = false;
    RunOptions o = OptionsFor(h.home);
    o.time_limit_seconds = 60;
    RunResult r = RunToolActingInWrite(o, h.found.size(), [&](pid_t pid) {
      if (shorten) {
        acted = truncate(h.home.kv().c_str(), cut) == 0;
      } else {
        int fd = open(h.home.kv().c_str(), O_RDWR);
        acted = fd >= 0;
        if (fd >= 0) close(fd);
      }
      tool_let_go_first = !HoldsFileOpen(pid, h.home.kv());
    });
    ASSERT_TRUE(acted) << "the run never waited in the write of " << h.found;
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, ErrorReportLine(101, leased ? "lease AREAFILE.KV"
                                                 : "size AREAFILE.KV"));
    EXPECT_EQ(ReadFileBytes(h.home.kvx()), h.home.index);
    const std::string first = FirstRewritten(h.home);
    EXPECT_EQ(ReadFileBytes(h.home.kv()),
              shorten ? first.substr(0, static_cast<size_t>(cut)) : first);
    if (leased) {
      EXPECT_TRUE(tool_let_go_first);
      EXPECT_EQ(r.err, h.console);  // the held write never got out
    } else if (shorten) {
      EXPECT_EQ(r.err, h.console + h.found);
    }
  }
}

// Another program shortens AREAFILE.KV while the run waits for its list, a
// FIFO: one whose writer has gone silent, or one that has no writer yet, so
// that the list's open waits. The wait ends there, with error 101 before
// any record is written, and the other program goes on once the tool has
// let go of the file.
TEST(AreaFileAlone, ShortenedWhileTheListWaitsEndsTheWait) {
  if (const char* why = Unsupported(Needs::kFifo)) GTEST_SKIP() << why;
  for (bool writer : {true, false}) {
    SCOPED_TRACE(writer ? "silent writer" : "no writer");
    Home home;
    if (!LeasesWork(home.dir.path))
      GTEST_SKIP() << "the tool keeps no lease here";
    BuildHome(home, {{"AREA", "old"}}, "");
    ASSERT_EQ(unlink(home.list().c_str()), 0);
    MakeFifo(home.list());
    RunOptions o = OptionsFor(home);
    if (writer) {
      o.fifo_feeds[home.list()] = ListLine("AREA", "Never written");
      o.feed_end = RunOptions::FeedEnd::kHoldOpen;
    }
    o.time_limit_seconds = 20;
    bool cut = false, tool_let_go_first = false;
    RunResult r = RunToolActingOnStart(o, [&](pid_t pid) {
      for (int i = 0; i < 10000; ++i) {
        if (writer ? HoldsFileOpen(pid, home.list())
                   : HoldsFileOpen(pid, home.kv()) && WaitsInOpen(pid))
          break;
        usleep(1000);
      }
      cut = truncate(home.kv().c_str(), 100) == 0;
      tool_let_go_first = !HoldsFileOpen(pid, home.kv());
    });
    ASSERT_TRUE(cut);
    EXPECT_TRUE(tool_let_go_first);
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, ErrorReportLine(101, "lease AREAFILE.KV"));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records.substr(0, 100));
  }
}

// The run's file-size limit lowered (prlimit) while the run shows CUT's new
// description, to each offset inside CUT's record. The tool read the limit
// at its start, so the kernel meets the new one: it stores the part of the
// record below the limit, the tool puts that part back to the old bytes,
// so the record is never left torn, and the run ends with error 101 at the
// write. A limit at the record's end exactly lets it be written.
TEST(AreaFileAlone, FileSizeLimitLoweredMeanwhileNeverTearsARecord) {
  if (const char* why = Unsupported(Needs::kFileSizeLimit)) GTEST_SKIP() << why;
  const rlim_t start = 2 * 724;  // CUT's record
  size_t torn = 0, wrong = 0;
  for (rlim_t at = 0; at <= 724; ++at) {
    HeldRun h;
    BuildHeldRun(h);
    bool lowered = false;
    RunOptions o = OptionsFor(h.home);
    o.time_limit_seconds = 60;
    RunResult r = RunToolActingInWrite(o, h.found.size(), [&](pid_t pid) {
      struct rlimit rl = {start + at, RLIM_INFINITY};
      lowered = prlimit(pid, RLIMIT_FSIZE, &rl, nullptr) == 0;
    });
    ASSERT_TRUE(lowered) << at;
    const std::string first = FirstRewritten(h.home);
    const std::string cut_now = RecordNow(h.home, 2);
    if (at < 724) {
      if (cut_now != OldRecord(h.home, 2)) ++torn;
      if (r.status != 101 ||
          r.out != ErrorReportLine(101, "write AREAFILE.KV") ||
          ReadFileBytes(h.home.kv()) != first)
        ++wrong;
    } else {
      EXPECT_EQ(cut_now,
                WithDescription(OldRecord(h.home, 2), h.found.substr(4)));
      EXPECT_EQ(r.status, 101);  // BEYOND lies past the limit
    }
  }
  EXPECT_EQ(torn, 0u);
  EXPECT_EQ(wrong, 0u);
}

// Another program writes a new AREAFILE.KV and renames it over the old
// (the usual way to save a file) while the run goes on: the run's rewrites
// went to a file no longer under that name, so it ends with error 101 at
// "name" and no summary line, and the new file is left as its program
// wrote it.
TEST(AreaFileAlone, FileRenamedOverTheNameMeanwhileIsError101) {
  if (const char* why = Unsupported(Needs::kLeaseAgainstTheTest))
    GTEST_SKIP() << why;
  HeldRun h;
  BuildHeldRun(h);
  const std::string saved = h.home.records;
  bool renamed = false;
  RunOptions o = OptionsFor(h.home);
  o.time_limit_seconds = 60;
  RunResult r = RunToolActingInWrite(o, h.found.size(), [&](pid_t) {
    const std::string fresh = h.home.dir / "AREAFILE.NEW";
    WriteFileBytes(fresh, saved);
    renamed = rename(fresh.c_str(), h.home.kv().c_str()) == 0;
  });
  ASSERT_TRUE(renamed);
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, ErrorReportLine(101, "name AREAFILE.KV"));
  const std::string rest = h.console + h.found + "\r" + std::string(79, ' ') +
                           "\r" + ProgressFound("BEYOND", "Never written");
  EXPECT_EQ(r.err, rest);
  EXPECT_EQ(r.err.find("FILEBONE areas found"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(h.home.kv()), saved);
}

// A home of 100 areas, each in the list with a new description. Its run
// shows far more after the pass's heading than a one-page pipe holds, so a
// run whose console nobody reads from there on comes to wait in a console
// write with AREAFILE.KV open (and, on Linux, leased) until it is read
// again.
struct BusyHome {
  Home home;
  std::string records_new;  // AREAFILE.KV once the run is done
};

void BuildBusyHome(BusyHome& b) {
  std::vector<Area> areas;
  std::string list;
  for (int k = 0; k < 100; ++k) {
    const std::string tag = "AREA" + std::to_string(k);
    areas.push_back({tag, "old " + std::to_string(k)});
    list += ListLine(tag, "New description " + std::to_string(k));
  }
  BuildHome(b.home, areas, list);
  for (size_t k = 0; k < areas.size(); ++k)
    b.records_new += WithDescription(OldRecord(b.home, k),
                                     "New description " + std::to_string(k));
}

// A second do_zoze, or a preview, started while a run is updating the
// files. The second do_zoze meets the run's lock on the index and ends in
// order, before it opens AREAFILE.KV: that open would have broken the
// run's lease. The preview does the same on Linux, where it would also
// break the lease; on Windows the share modes let it read beside the run.
// The run goes on undisturbed and rewrites every record. Repeated
// (--gtest_repeat) it is the measure of many overlapping runs.
TEST(AreaFileAlone, SecondRunAndPreviewMeetTheRunsLock) {
  BusyHome b;
  BuildBusyHome(b);
  const bool preview_reads_beside = TheToolUnderTest().windows;
  RunResult second, preview;
  bool acted = false;
  RunOptions o = OptionsFor(b.home);
  o.time_limit_seconds = 60;
  RunResult first = RunToolActingAt(o, UpdatingLine(), [&](pid_t pid) {
    acted = true;
    // Where it can be seen, until the run waits there.
    for (int i = 0; i < 10000 && !Unsupported(Needs::kWaitSeenInWrite) &&
                    !WaitsInWriteTo(pid, STDERR_FILENO);
         ++i)
      usleep(1000);
    RunOptions again = OptionsFor(b.home);
    again.time_limit_seconds = 30;
    second = RunTool(again);
    again.binary = PreviewPath();
    preview = RunTool(again);
  });
  ASSERT_TRUE(acted);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, PlainBanner(HomeDirShown(b.home)) +
                            "AREAFILE.KV is open in another program\r\n");
  if (preview_reads_beside) {
    EXPECT_EQ(preview.status, 0);
    EXPECT_NE(preview.out, "");
  } else {
    EXPECT_EQ(preview.status, 1);
    EXPECT_EQ(preview.out, "");
    EXPECT_EQ(preview.err, "AREAFILE.KV is being updated by do_zoze\r\n");
  }
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, "");
  const std::string summary = SummaryLine(100);
  EXPECT_TRUE(first.err.size() > summary.size() &&
              first.err.compare(first.err.size() - summary.size(),
                                summary.size(), summary) == 0);
  EXPECT_TRUE(ReadFileBytes(b.home.kvx()) == b.home.index);
  EXPECT_TRUE(ReadFileBytes(b.home.kv()) == b.records_new);
}

// The preview's lock is shared and lasts as long as the preview, though it
// closes both area files before its report: while one waits in its report
// (standard output a full pipe), another preview runs, and do_zoze ends in
// order without touching the files.
TEST(AreaFileAlone, PreviewHoldsItsLockToItsEnd) {
  if (const char* why = Unsupported(Needs::kWaitSeenInWrite))
    GTEST_SKIP() << why;
  BusyHome b;
  BuildBusyHome(b);
  RunResult other_preview, run;
  bool acted = false;
  RunOptions o = OptionsFor(b.home);
  o.binary = PreviewPath();
  o.time_limit_seconds = 60;
  RunResult first = RunToolActingInFirstWrite(
      o,
      [&](pid_t pid) {
        acted = true;
        EXPECT_FALSE(HoldsFileOpen(pid, b.home.kv()));
        RunOptions again = OptionsFor(b.home);
        again.time_limit_seconds = 30;
        run = RunTool(again);
        again.binary = PreviewPath();
        other_preview = RunTool(again);
      },
      STDOUT_FILENO);
  ASSERT_TRUE(acted);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, PlainBanner(HomeDirShown(b.home)) +
                         "AREAFILE.KV is open in another program\r\n");
  EXPECT_EQ(other_preview.status, 0);
  EXPECT_TRUE(other_preview.out == first.out);
  EXPECT_EQ(first.status, 0);
  EXPECT_TRUE(ReadFileBytes(b.home.kvx()) == b.home.index);
  EXPECT_TRUE(ReadFileBytes(b.home.kv()) == b.home.records);
}

// The users a test of every user runs the programs as: the test's own, and
// where that is root and the programs are Linux's, the account nobody too
// (through setpriv), which then owns the home and all in it. Root's opens
// take another way than anybody else's, and both get the lease: root
// always, nobody as the file's owner.
struct User {
  const char* what;
  bool nobody;
  uid_t uid;
  gid_t gid;
};

std::vector<User> EveryUser() {
  std::vector<User> users = {{"the test's user", false, 0, 0}};
  uid_t uid = 0;
  gid_t gid = 0;
  if (!CannotActAsAnotherUser(uid, gid) && !CannotRunAsAnotherUser())
    users.push_back({"nobody", true, uid, gid});
  return users;
}

// `o` as `user` runs it.
RunOptions AsUser(const RunOptions& o, const User& user) {
  return user.nobody ? AsAnotherUser(o, user.uid, user.gid) : o;
}

// An AREAFILE.KV that reads as a list too: one record, area X's, whose lead
// bytes are an area line for X, and whose description's length byte (26)
// is 1Ah, which ends the list's data.
void BuildSelfListingHome(Home& home) {
  const std::string line = ListLine("X", "From itself");
  ASSERT_EQ(line.size(), kDescriptionAt);
  home.index = IndexEntryBytes("X", 0);
  home.records = RecordBytes("abcdefghijklmnopqrstuvwxyz", ' ');
  home.records.replace(0, line.size(), line);
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.kv(), home.records);
}

// A list that is AREAFILE.KV itself (the same name, found by its letter
// case, a second name, a link) is read as any other list would be, for
// every user: the run's own open of it takes nothing from the run, which
// rewrites X's record from it (status 0), and the preview says so first.
TEST(AreaFileAlone, ListThatIsTheRecordFileIsReadAsAList) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* shown;
    void (*make)(const Home& home);  // FILEBONE.NA, where it is that
  } cases[] = {
      {"AREAFILE.KV named", {"AREAFILE.KV"}, "AREAFILE.KV", nullptr},
      {"areafile.kv named", {"areafile.kv"}, "AREAFILE.KV", nullptr},
      {"FILEBONE.NA a second name of it", {}, "FILEBONE.NA",
       [](const Home& home) {
         std::filesystem::create_hard_link(home.kv(), home.list());
       }},
      {"FILEBONE.NA a link to it", {}, "FILEBONE.NA",
       [](const Home& home) {
         std::filesystem::create_symlink("AREAFILE.KV", home.list());
       }},
  };
  for (const User& user : EveryUser()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", as " + user.what);
      Home home;
      BuildSelfListingHome(home);
      if (c.make) c.make(home);
      if (user.nobody) GiveDirTo(home.dir.path, user.uid, user.gid);
      RunOptions o = OptionsFor(home);
      o.args = c.args;

      RunOptions preview = o;
      preview.binary = PreviewPath();
      RunResult p = RunTool(AsUser(preview, user));
      EXPECT_EQ(p.status, 0);
      EXPECT_EQ(p.err, "");
      EXPECT_EQ(p.out, std::string("changed X: abcdefghijklmnopqrstuvwxyz -> "
                                   "From itself") +
                           ReportLineEnd() +
                           "summary: 1 changed, 0 same, 0 absent, "
                           "0 list-only, 0 invalid lines" +
                           ReportLineEnd());

      RunResult r = RunTool(AsUser(o, user));
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err,
                ConsoleUpTo(home, ProgressFound("X", "From itself"), c.shown) +
                    SummaryLine(1));
      EXPECT_EQ(ReadFileBytes(home.kv()),
                WithDescription(home.records, "From itself"));
      EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    }
  }
}

// An index that is AREAFILE.KV itself (a second name, a link, one found by
// its letter case) is no index: AREAFILE.KV cannot be opened, for both
// programs and every user, and nothing claims that another program has it.
TEST(AreaFileAlone, IndexThatIsTheRecordFileLeavesItUnopened) {
  struct Case {
    const char* what;
    void (*make)(const Home& home);  // in place of AREAFILE.KVX
  } cases[] = {
      {"a second name",
       [](const Home& home) {
         std::filesystem::create_hard_link(home.kv(), home.kvx());
       }},
      {"a link",
       [](const Home& home) {
         std::filesystem::create_symlink("AREAFILE.KV", home.kvx());
       }},
      {"a link areafile.kvx",
       [](const Home& home) {
         std::filesystem::create_symlink("AREAFILE.KV",
                                         home.dir / "areafile.kvx");
       }},
  };
  for (const User& user : EveryUser()) {
    for (const bool preview : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", as " + user.what +
                     (preview ? ", preview" : ""));
        Home home;
        BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
        ASSERT_EQ(unlink(home.kvx().c_str()), 0);
        c.make(home);
        if (user.nobody) GiveDirTo(home.dir.path, user.uid, user.gid);
        RunOptions o = OptionsFor(home);
        if (preview) o.binary = PreviewPath();
        RunResult r = RunTool(AsUser(o, user));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, (preview ? "" : PlainBanner(HomeDirShown(home))) +
                             "Cannot open " + HomeDirShown(home) +
                             "AREAFILE.KV\r\n");
        EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
      }
    }
  }
}

}  // namespace
