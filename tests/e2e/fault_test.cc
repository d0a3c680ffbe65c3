// Runs that end through the error report: a full disk, a failed flush,
// records that cannot be reached, a console that has gone away, too little
// memory. Every one must leave the area files as a completed part of the
// run left them: the records rewritten before the fault whole, all others
// untouched, the index as it was.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

// A tmpfs of `pages` pages mounted over `dir` for as long as the value
// lives, and not a moment longer if the test is killed: a process of its
// own waits for this one to end and unmounts it then. (A mount namespace
// of the test's own would hide it from Wine's server, which opens the
// Windows build's files.) Mounting needs root and a system that lets it
// mount: `why_not` says what stopped it when `mounted` is false.
struct SmallTmpfs {
  SmallTmpfs(const std::string& dir, size_t pages) : path(dir) {
    if (geteuid() != 0) {
      why_not = "mounting a tmpfs needs root";
      return;
    }
    int alive[2];
    if (pipe2(alive, O_CLOEXEC) != 0) {
      why_not = std::string("pipe: ") + strerror(errno);
      return;
    }
    // Root's alone, as a home is: a tmpfs is everybody's (1777) unless told.
    const std::string size =
        "size=" + std::to_string(pages * PageSize()) + ",mode=0700";
    if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              size.c_str()) != 0) {
      why_not = std::string("cannot mount a tmpfs here: ") + strerror(errno);
      close(alive[0]);
      close(alive[1]);
      return;
    }
    mounted = true;
    // It reads until every holder of the pipe's write end is gone (this
    // process, and its forks that have not executed a program), in a
    // session of its own so that a kill of the test's group spares it.
    unmounter = fork();
    if (unmounter == 0) {
      close(alive[1]);
      setsid();
      char c;
      while (read(alive[0], &c, 1) < 0 && errno == EINTR) {
      }
      umount2(path.c_str(), MNT_DETACH);
      _exit(0);
    }
    close(alive[0]);
    alive_fd = alive[1];
  }
  ~SmallTmpfs() {
    if (!mounted) return;
    umount2(path.c_str(), MNT_DETACH);
    close(alive_fd);
    if (unmounter > 0) waitpid(unmounter, nullptr, 0);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  static size_t PageSize() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
  }
  // Pages that a file can still get.
  int64_t FreePages() const {
    struct statvfs st;
    if (statvfs(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.f_bavail * st.f_frsize / PageSize());
  }
  // Fills the file system with one file until not a page is left, then gives
  // back `keep` pages of it. True when exactly `keep` pages are then free.
  bool FillLeaving(size_t keep) {
    int fd = open((path + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return false;
    const std::string page(PageSize(), 'f');
    size_t pages = 0;
    while (write(fd, page.data(), page.size()) ==
           static_cast<ssize_t>(page.size()))
      ++pages;
    bool full = errno == ENOSPC && pages >= keep;
    bool cut = full && ftruncate(fd, static_cast<off_t>((pages - keep) *
                                                        page.size())) == 0;
    close(fd);
    return cut && FreePages() == static_cast<int64_t>(keep);
  }

  std::string path;
  bool mounted = false;
  std::string why_not;
  pid_t unmounter = -1;
  int alive_fd = -1;
};

// A full disk where users meet it: a sparse AREAFILE.KV, all holes, on a
// tmpfs with room for two more pages. Each record lies in a page of its
// own, and writing one into a hole takes a page, so the first two rewrites
// find room and the third is error 101. Reading a hole takes none, so the
// areas that are only read, and a whole run with nothing to write, still
// pass on the full file system.
TEST(Fault, FullFileSystemIsError101AtTheFirstWriteThatFindsNoRoom) {
  Home home;
  SmallTmpfs fs(home.dir.path, 64);
  if (!fs.mounted) GTEST_SKIP() << fs.why_not;
  const size_t page = SmallTmpfs::PageSize();
  const std::vector<std::string> tags = {"FIRST", "SKIPPED", "SECOND",
                                         "NO.ROOM", "NEVER"};
  for (size_t k = 0; k < tags.size(); ++k)
    home.index += IndexEntryBytes(tags[k], static_cast<int32_t>(k * page));
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.list(), ListLine("FIRST", "First new") +
                                  ListLine("SECOND", "Second new") +
                                  ListLine("NO.ROOM", "Finds no room") +
                                  ListLine("NEVER", "Never reached"));
  WriteFileBytes(home.dir / "NOTHING.NA", ListLine("ELSEWHERE", "Not here"));
  WriteFileBytes(home.kv(), "");
  ASSERT_EQ(truncate(home.kv().c_str(), static_cast<off_t>(tags.size() * page)),
            0);
  ASSERT_TRUE(fs.FillLeaving(2));

  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "Error 101 at write AREAFILE.KV.\r\n");
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("FIRST", "First new") +
                                         ProgressNotFound("SKIPPED") +
                                         ProgressFound("SECOND", "Second new") +
                                         "NO.ROOM -> Finds no room"));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  std::string kv(tags.size() * page, '\0');
  const std::string hole(724, '\0');
  kv.replace(0, 724, WithDescription(hole, "First new"));
  kv.replace(2 * page, 724, WithDescription(hole, "Second new"));
  EXPECT_TRUE(ReadFileBytes(home.kv()) == kv);
  EXPECT_EQ(fs.FreePages(), 0);

  // Nothing to write: every record is read, none written, and the run ends
  // with its summary.
  RunOptions o = OptionsFor(home);
  o.args = {"NOTHING.NA"};
  r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::string progress;
  for (const std::string& tag : tags) progress += ProgressNotFound(tag);
  EXPECT_EQ(r.err, ConsoleUpTo(home, progress, "NOTHING.NA") + SummaryLine(0));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_TRUE(ReadFileBytes(home.kv()) == kv);
}

// The summary counts only what has reached the storage: a run that rewrote
// records flushes AREAFILE.KV first, and a flush that fails ends the run
// with the numbers of a failed write in place of the summary. A run that
// rewrote nothing has nothing to flush.
TEST(Fault, FailedFlushEndsTheRunInPlaceOfTheSummary) {
  if (!CanFailFdatasync())
    GTEST_SKIP() << "no seccomp filter to make fdatasync fail";
  for (int err : {ENOSPC, EDQUOT, EIO}) {
    SCOPED_TRACE(err);
    const int status = FailedSyncNumber(err);
    Home home;
    BuildHome(home,
              {{"FIRST", "old 1"}, {"SKIPPED", "old 2"}, {"LAST", "old 3"}},
              ListLine("FIRST", "New first") + ListLine("LAST", "New last"));
    RunOptions o = OptionsFor(home);
    o.fdatasync_errno = err;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, ErrorReportLine(status, "flush AREAFILE.KV"));
    EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("FIRST", "New first") +
                                           ProgressNotFound("SKIPPED") +
                                           ProgressFound("LAST", "New last")));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()),
              WithDescription(OldRecord(home, 0), "New first") +
                  OldRecord(home, 1) +
                  WithDescription(OldRecord(home, 2), "New last"));
  }

  Home home;
  BuildHome(home, {{"FIRST", "old 1"}}, ListLine("ELSEWHERE", "Not here"));
  RunOptions o = OptionsFor(home);
  o.fdatasync_errno = EIO;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressNotFound("FIRST")) +
                       SummaryLine(0));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// A file-size limit (ulimit -f) below the end of a record that is to be
// rewritten ends the run with error 101 before a byte of that record is
// written: the limit can neither tear the record nor kill the run with
// SIGXFSZ. The records before it are rewritten as usual, up to a record
// that ends at the limit exactly.
TEST(Fault, FileSizeLimitEndsTheRunBeforeTheRecordItWouldTear) {
  if (const char* why = Unsupported(Needs::kFileSizeLimit)) GTEST_SKIP() << why;
  const struct Case {
    rlim_t limit;
    size_t rewritten;  // records before the one refused
  } cases[] = {{724 + 30, 1}, {2 * 724, 2}};
  const std::vector<std::string> tags = {"FIRST", "SECOND", "THIRD"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    Home home;
    std::string list;
    for (const std::string& tag : tags) list += ListLine(tag, "New " + tag);
    BuildHome(home,
              {{tags[0], "old 1"}, {tags[1], "old 2"}, {tags[2], "old 3"}},
              list);
    RunOptions o = OptionsFor(home);
    o.file_size_limit = c.limit;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "Error 101 at limit AREAFILE.KV.\r\n");
    std::string progress, kv;
    for (size_t k = 0; k < c.rewritten; ++k) {
      progress += ProgressFound(tags[k], "New " + tags[k]);
      kv += WithDescription(OldRecord(home, k), "New " + tags[k]);
    }
    const std::string& refused = tags[c.rewritten];
    EXPECT_EQ(r.err,
              ConsoleUpTo(home, progress + refused + " -> New " + refused));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), kv + home.records.substr(kv.size()));
  }
}

// A record that finds room for its first part only: it lies across two
// pages of a full tmpfs, the first stored, the second a hole that a write
// must first get a page for. The write stores the first part and then
// meets the full disk; the part stored is put back to the record's old
// bytes, so the record is never left torn, and the run ends with error 101.
TEST(Fault, RecordStoredInPartIsPutBack) {
  Home home;
  SmallTmpfs fs(home.dir.path, 64);
  if (!fs.mounted) GTEST_SKIP() << fs.why_not;
  const size_t page = SmallTmpfs::PageSize();
  const size_t first_part = 300;
  home.index = IndexEntryBytes("SPLIT", static_cast<int32_t>(page - first_part));
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.list(), ListLine("SPLIT", "New description"));
  const std::string old =
      PatternRecordBytes("Old description", 1).substr(0, first_part) +
      std::string(724 - first_part, '\0');
  std::string kv = std::string(page - first_part, '\0') + old;
  WriteFileBytes(home.kv(), kv.substr(0, page));
  ASSERT_EQ(truncate(home.kv().c_str(), static_cast<off_t>(2 * page)), 0);
  kv.resize(2 * page, '\0');
  ASSERT_TRUE(fs.FillLeaving(0));

  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "Error 101 at write AREAFILE.KV.\r\n");
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_TRUE(ReadFileBytes(home.kv()) == kv);
}

// An entry in the middle of the index whose record cannot be reached ends the
// run there: the rewrites before it stay, the entries behind it are never
// touched, and no summary is printed.
TEST(Fault, UnreachableRecordInTheMiddleOfTheIndex) {
  const int32_t records_size = 4 * 724;
  const struct Case {
    int32_t offset;
    int status;
    const char* report;
  } cases[] = {
      {records_size - 700, 100, "Error 100 at read AREAFILE.KV.\r\n"},
      {-1, ErrorNumber(SystemError::kNegativeSeek), nullptr},
      {INT32_MIN, ErrorNumber(SystemError::kNegativeSeek), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Home home;
    BuildHome(home,
              {{"FIRST", "old 1"}, {"SECOND", "old 2"}, {"BROKEN", "old 3"},
               {"FOURTH", "old 4"}},
              ListLine("FIRST", "New first") +
                  ListLine("BROKEN", "Never written") +
                  ListLine("FOURTH", "Never written either"));
    home.index.replace(2 * 26, 26, IndexEntryBytes("BROKEN", c.offset));
    WriteFileBytes(home.kvx(), home.index);

    RunResult r = RunTool(OptionsFor(home));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.report ? c.report
                              : ErrorReportLine(c.status, "seek AREAFILE.KV"));
    EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("FIRST", "New first") +
                                           ProgressNotFound("SECOND") +
                                           "BROKEN"));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()),
              WithDescription(OldRecord(home, 0), "New first") +
                  home.records.substr(724));
  }
}

TEST(Fault, ConsoleClosedBeforeTheFirstLine) {
  Home home;
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  RunOptions o = OptionsFor(home);
  o.close_stderr_reader = true;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, ErrorNumber(SystemError::kClosedPipe));
  EXPECT_EQ(r.out, ErrorReportLine(r.status, "console write"));
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// Started without standard input and output, the tool must not let the
// area files take those descriptor numbers: the error report for a record
// it cannot reach would otherwise be written into AREAFILE.KV.
TEST(Fault, ClosedStandardDescriptorsAreNeverTheAreaFiles) {
  Home home;
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  home.index = IndexEntryBytes("AREA", 5000);
  WriteFileBytes(home.kvx(), home.index);
  RunOptions o = OptionsFor(home);
  o.closed_fds = {0, 1};
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);

  // Without standard error the first console line fails as on any closed
  // descriptor, before a file is opened.
  o.closed_fds = {2};
  r = RunTool(o);
  EXPECT_EQ(r.status, ErrorNumber(SystemError::kClosedHandle));
  EXPECT_EQ(r.out, ErrorReportLine(r.status, "console write"));
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

TEST(Fault, ConsoleClosedInMidRunLeavesNoRecordHalfWritten) {
  // 2,000 listed areas write far more progress text than a pipe holds, so
  // the run is still in its pass when the reader goes away after a few KiB.
  std::vector<Area> areas;
  std::vector<std::string> stored;  // each area's new description
  std::string list;
  for (int i = 0; i < 2000; ++i) {
    std::string tag = "AREA" + std::to_string(1000 + i);
    std::string text = "New description number " + std::to_string(i) +
                       ", long enough to fill the field";
    areas.push_back({tag, "The old description of " + tag});
    stored.push_back(text.substr(0, 50));
    list += ListLine(tag, text);
  }
  Home home;
  BuildHome(home, areas, list);
  RunOptions o = OptionsFor(home);
  o.close_stderr_after = 4096;
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, ErrorNumber(SystemError::kClosedPipe));
  EXPECT_EQ(r.out, ErrorReportLine(r.status, "console write"));
  EXPECT_TRUE(ReadFileBytes(home.kvx()) == home.index);

  // Records are rewritten in index order, each whole: a prefix of them is
  // new, the rest as it was.
  const std::string kv = ReadFileBytes(home.kv());
  ASSERT_EQ(kv.size(), home.records.size());
  size_t rewritten = 0;
  while (rewritten < areas.size() &&
         kv.compare(rewritten * 724, 724, OldRecord(home, rewritten)) != 0)
    ++rewritten;
  EXPECT_GT(rewritten, 0u);
  EXPECT_LT(rewritten, areas.size());
  for (size_t k = 0; k < areas.size(); ++k) {
    std::string expected = k < rewritten
                               ? WithDescription(OldRecord(home, k), stored[k])
                               : OldRecord(home, k);
    ASSERT_TRUE(kv.compare(k * 724, 724, expected) == 0) << "record " << k;
  }
}

#if !DO_ZOZE_SANITIZED
// What process `pid` maps now, in bytes, as the address-space limit counts
// it: /proc/PID/statm's first field, in pages.
rlim_t MappedBytes(pid_t pid) {
  const std::string statm =
      ReadFileBytes("/proc/" + std::to_string(pid) + "/statm");
  return static_cast<rlim_t>(std::stoull(statm)) *
         static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The bytes of the heap of process `pid`, its [heap] mapping in
// /proc/PID/maps: under qemu-user qemu-user's own (glibc's), as the
// emulated program's memory lies in mappings of qemu-user's making.
rlim_t HeapBytes(pid_t pid) {
  const std::string maps =
      ReadFileBytes("/proc/" + std::to_string(pid) + "/maps");
  rlim_t bytes = 0;
  for (size_t at = 0; (at = maps.find("[heap]", at)) != std::string::npos;
       ++at) {
    const size_t line = maps.rfind('\n', at);
    unsigned long long from = 0, to = 0;
    if (sscanf(maps.c_str() + (line == std::string::npos ? 0 : line + 1),
               "%llx-%llx", &from, &to) == 2)
      bytes += static_cast<rlim_t>(to - from);
  }
  return bytes;
}

// A real address-space limit can leave the run short of memory: the area
// index wants 52,000 bytes. The limit comes down on the running process
// (prlimit) while it waits in its first console write, before it opens a
// file: loaded, and its console's memory had. It leaves `room` bytes above
// what the process maps then, so it means the same whatever the build
// needs to load; under qemu-user, which maps the program and itself in
// one process, that is some 30 MiB more than it needs to run it.
//
// Under qemu-user the tool counts qemu-user's mappings as its own, so a
// room too small for the index is all that qemu-user has left for its own
// allocations, to the end of the run; should its heap have to grow, it
// dies (GSlice: failed to allocate, SIGSEGV) before the program can report
// anything. So qemu-user's heap gets room of its own beforehand, which its
// allocations draw on without a new mapping and which the tool sees as
// mapped, not free: glibc's top_pad, four times the heap that qemu-user
// has at that point of a run (measured once, on a run of its own), set for
// qemu-user alone (QEMU_UNSET_ENV keeps it from the program's glibc). A run
// that qemu-user does not survive all the same says nothing of the tool
// and is made again.
RunOptions OptionsWithRoomForTheEmulator(const Home& home) {
  RunOptions o = OptionsFor(home);
  if (!ToolIsEmulated()) return o;
  static const rlim_t heap = [] {
    Home own;
    BuildHome(own, {{"AREA", "old"}}, ListLine("AREA", "New description"));
    rlim_t bytes = 0;
    RunToolActingInFirstWrite(OptionsFor(own),
                              [&bytes](pid_t pid) { bytes = HeapBytes(pid); });
    return bytes;
  }();
  EXPECT_GT(heap, 0u) << "qemu-user's heap not found";
  o.env["GLIBC_TUNABLES"] = "glibc.malloc.top_pad=" + std::to_string(4 * heap);
  o.env["QEMU_UNSET_ENV"] = "GLIBC_TUNABLES";
  return o;
}

RunResult RunWithRoom(const Home& home, rlim_t room) {
  const auto run = [&home, room] {
    return RunToolActingInFirstWrite(
        OptionsWithRoomForTheEmulator(home), [room](pid_t pid) {
          const rlim_t limit = MappedBytes(pid) + room;
          const struct rlimit rl = {limit, limit};
          EXPECT_EQ(prlimit(pid, RLIMIT_AS, &rl, nullptr), 0)
              << strerror(errno);
        });
  };
  RunResult r = run();
  for (int again = 0; again < 5 && ToolIsEmulated() && r.status == 128 + SIGSEGV;
       ++again)
    r = run();
  return r;
}

TEST(MemoryShortage, ReportedAfterAllThreeFilesAreOpen) {
  if (const char* why = Unsupported(Needs::kAddressSpaceLimit))
    GTEST_SKIP() << why;
  // Whole pages below the index's 52,000 bytes, and a few pages above;
  // under qemu-user, which maps for itself as it meets code it has not
  // translated yet, within the same limit, a megabyte more for qemu-user.
  const rlim_t page = static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlim_t too_little = 52000 / page * page;
  const rlim_t enough =
      too_little + 4 * page + (ToolIsEmulated() ? rlim_t{1} << 20 : 0);
  Home home;
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));

  RunResult r = RunWithRoom(home, too_little);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) +
                       "Not enough memory left for area index\r\n");
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);

  // The room is measured as the limit counts it: a few pages more than
  // the index wants are enough for the whole run.
  r = RunWithRoom(home, enough);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                       SummaryLine(1));
  EXPECT_EQ(ReadFileBytes(home.kv()),
            WithDescription(home.records, "New description"));

  // With too little room, a missing file is reported first.
  WriteFileBytes(home.kv(), home.records);
  std::filesystem::remove(home.list());
  r = RunWithRoom(home, too_little);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) +
                       "Cannot find FILEBONE.NA file\r\n");
  std::filesystem::remove(home.kv());
  r = RunWithRoom(home, too_little);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, PlainBanner(HomeDirShown(home)) + "Cannot open " +
                       HomeDirShown(home) + "AREAFILE.KV\r\n");
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
}

// Memory that runs out while the list is read ends the run there, in
// order, as error 203 at the list's allocation: the index was loaded, no
// record has been read or written.
TEST(MemoryShortage, RunningOutWhileTheListIsReadIsError203) {
  for (Needs need : {Needs::kAddressSpaceLimit, Needs::kLimitMeetsAllocations})
    if (const char* why = Unsupported(need)) GTEST_SKIP() << why;
  std::string list;
  for (int k = 1; k <= 40000; ++k)
    list += ListLine("AREA" + std::to_string(k), "The files of area number " +
                                                     std::to_string(k));
  Home home;
  BuildHome(home, {{"AREA1", "old"}}, list);
  // Room for the index, a fraction of the list's 40,000 items.
  RunResult r = RunWithRoom(home, rlim_t{1} << 20);
  EXPECT_EQ(r.status, 203);
  EXPECT_EQ(r.out, "Error 203 at allocate description list.\r\n");
  EXPECT_EQ(r.err.find("Updating"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// Under a limit in force from the start, below one that lets the console
// have its memory, the console's own first allocation fails: the run must
// end through the error report like any other failed allocation, not
// abort. The limit is searched for once, as how much the process maps
// depends on the build: the smallest one that lets the run past the
// memory check, found by bisection, and then the pages below it, which
// hold first limits that stop at the check and further down a band where
// the process loads but its first allocations fail.
class MemoryShortageFromTheStart : public ::testing::Test {
 protected:
  static RunResult RunWithLimit(const Home& home, rlim_t limit) {
    RunOptions o = OptionsFor(home);
    o.address_space_limit = limit;
    return RunTool(o);
  }

  static bool PastTheCheck(const RunResult& r) {
    return r.err.find("Reading FILEBONE.NA") != std::string::npos;
  }

  // The runs that get past the check do the whole job, so the search works
  // on a home of its own. The middle of the band stays inside it when the
  // process maps a page more or less from one run to the next.
  static rlim_t Search() {
    Home home;
    BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
    auto run = [&home](rlim_t limit) { return RunWithLimit(home, limit); };
    const rlim_t page = static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlim_t low = 1 << 20;   // too small to load the program at all
    rlim_t high = 1 << 30;  // plenty
    if (PastTheCheck(run(low)) || !PastTheCheck(run(high))) return 0;
    while (high - low > page) {
      rlim_t mid = (low + (high - low) / 2) / page * page;
      if (mid <= low) mid = low + page;
      (PastTheCheck(run(mid)) ? high : low) = mid;
    }
    rlim_t top = 0, bottom = 0;
    for (rlim_t limit = high - page; limit > high - 160 * page; limit -= page) {
      if (run(limit).status != 203) continue;
      if (!top) top = limit;
      if (bottom == 0 || bottom == limit + page) bottom = limit;
    }
    return top ? (bottom + (top - bottom) / 2) / page * page : 0;
  }

  static rlim_t Found() {
    static const rlim_t limit = Search();
    return limit;
  }

  void SetUp() override {
    for (Needs need : {Needs::kAddressSpaceLimit, Needs::kLimitFromTheStart})
      if (const char* why = Unsupported(need)) GTEST_SKIP() << why;
    BuildHome(home_, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  }

  Home home_;
};

TEST_F(MemoryShortageFromTheStart, NoRoomForTheConsoleIsError203) {
  const rlim_t limit = Found();
  ASSERT_NE(limit, 0u) << "no limit found under which allocations fail";
  RunResult r = RunWithLimit(home_, limit);
  EXPECT_EQ(r.status, 203);
  EXPECT_EQ(r.out, "Error 203 at allocate memory.\r\n");
  EXPECT_EQ(ReadFileBytes(home_.kvx()), home_.index);
  EXPECT_EQ(ReadFileBytes(home_.kv()), home_.records);
}
#endif  // !DO_ZOZE_SANITIZED

}  // namespace
