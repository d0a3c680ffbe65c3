#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

constexpr int kEntries = 2000;
constexpr int kEvery = 7;  // every 7th area is in the list

std::string Tag(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%04d", i);
  return buf;
}

std::string NewDescription(int i) { return "New description " + std::to_string(i); }

// A full index whose every 7th tag is in a list padded with `filler` lines
// that match nothing.
void BuildBusyHome(Home& home, const std::string& lead, int filler) {
  std::vector<Area> areas;
  for (int i = 1; i <= kEntries; ++i)
    areas.push_back({Tag(i), "Old description of area " + std::to_string(i)});
  std::string list = lead;
  for (int i = 1; i <= filler; ++i)
    list += ListLine("X" + std::to_string(i), "matches no area");
  for (int i = kEvery; i <= kEntries; i += kEvery)
    list += ListLine(Tag(i), NewDescription(i));
  BuildHome(home, areas, list);
}

void Interrupt(pid_t pid) { ASSERT_EQ(kill(pid, SIGINT), 0); }

// The console of a broken run: whole console calls of the full run up to
// some point, then the break's own "^C" CR LF.
void ExpectBrokenStream(const std::string& err, const std::string& full) {
  const std::string kBreak = "^C\r\n";
  ASSERT_GE(err.size(), kBreak.size());
  EXPECT_EQ(err.substr(err.size() - kBreak.size()), kBreak);
  std::string before = err.substr(0, err.size() - kBreak.size());
  EXPECT_LT(before.size(), full.size());
  EXPECT_EQ(before, full.substr(0, before.size()));
}

// Ctrl-C in the middle of the update pass: the run stops at its next console
// output, and every record is either untouched or fully rewritten.
TEST(Break, DuringTheUpdatePass) {
  Home home;
  BuildBusyHome(home, "", 30000);
  // Entries up to 299 are done when the tool shows the 300th tag.
  RunResult r = RunToolActingAt(OptionsFor(home), Tag(300), Interrupt);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  std::string full = ConsoleUpTo(home, "");
  for (int i = 1; i <= kEntries; ++i)
    full += i % kEvery ? ProgressNotFound(Tag(i))
                       : ProgressFound(Tag(i), NewDescription(i));
  ExpectBrokenStream(r.err, full);
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);

  // The last area the console shows is where the pass stopped.
  int last = 0;
  for (int i = kEntries; i >= 1 && !last; --i)
    if (r.err.find(Tag(i)) != std::string::npos) last = i;
  EXPECT_GE(last, 300);
  EXPECT_LT(last, kEntries);

  const std::string kv = ReadFileBytes(home.kv());
  ASSERT_EQ(kv.size(), home.records.size());
  int rewritten = 0;
  for (int i = 1; i <= kEntries; ++i) {
    SCOPED_TRACE(Tag(i));
    const std::string before = OldRecord(home, i - 1);
    const std::string after = kv.substr((i - 1) * 724, 724);
    bool changed = after != before;
    if (changed) {
      ++rewritten;
      EXPECT_EQ(i % kEvery, 0);
      EXPECT_EQ(after, WithDescription(before, NewDescription(i)));
    }
    // Before the area shown last every found area was written; behind it
    // none was. The last one may go either way.
    if (i % kEvery == 0 && i < last) {
      EXPECT_TRUE(changed);
    }
    if (i > last) {
      EXPECT_FALSE(changed);
    }
  }
  EXPECT_GE(rewritten, 299 / kEvery);
}

// Ctrl-C while the list is still being read: the run ends before any record
// is written.
TEST(Break, BeforeAnythingIsWritten) {
  Home home;
  // Thousands of invalid lines keep the console busy long before the pass.
  std::string invalid;
  for (int i = 0; i < 3000; ++i)
    invalid += "not-an-area-line-" + std::to_string(i) + "\r\n";
  BuildBusyHome(home, invalid, 0);
  RunResult r = RunToolActingAt(OptionsFor(home), "DO_ZOZE v1.1", Interrupt);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  std::string full = PlainBanner(HomeDirShown(home)) + ReadingLine();
  for (int i = 0; i < 3000; ++i)
    full += "\r! Invalid line: not-an-area-line-" + std::to_string(i) + "\r\n";
  ExpectBrokenStream(r.err, full);
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Ctrl-C ends the run at once where no console call comes: while the list
// waits, and while it goes on for ever without a line to show. Each list is
// one the run would read or wait for without end; the break comes once the
// run has it open. Both programs end with "^C" CR LF alone behind what they
// had written, status 255, and both area files as they were.
TEST(Break, EndsTheRunWhileTheListWaitsOrNeverEnds) {
  struct Case {
    const char* name;
    std::function<void(Home&, RunOptions&)> give;
    std::string list;   // what the run holds open: a path, or "/dev/stdin"
    std::string shown;  // the list's name on do_zoze's status line
    BreakBy by;
    bool fifo_or_stdin;  // Needs::kFifo
  } cases[] = {
      {"a FIFO whose writer sends nothing",
       [](Home& home, RunOptions& o) {
         ASSERT_EQ(unlink(home.list().c_str()), 0);
         MakeFifo(home.list());
         o.fifo_feeds[home.list()] = "";
         o.feed_end = RunOptions::FeedEnd::kHoldOpen;
       },
       "", "FILEBONE.NA", BreakBy::kSignal, true},
      {"/dev/zero, one line that never ends",
       [](Home&, RunOptions& o) { o.args = {"/dev/zero"}; }, "/dev/zero",
       "/DEV/ZERO", BreakBy::kSignal, false},
      {"comment lines from a pipe, without end",
       [](Home&, RunOptions& o) {
         o.args = {"/dev/stdin"};
         o.stdin_bytes = Repeated("% a comment\r\n", 1000);
         o.feed_end = RunOptions::FeedEnd::kRepeat;
       },
       "/dev/stdin", "/DEV/STDIN", BreakBy::kSignal, true},
      {"blank lines from a pipe, without end",
       [](Home&, RunOptions& o) {
         o.args = {"/dev/stdin"};
         o.stdin_bytes = Repeated("\r\n    \n\r", 1000);
         o.feed_end = RunOptions::FeedEnd::kRepeat;
       },
       "/dev/stdin", "/DEV/STDIN", BreakBy::kSignal, true},
      {"a terminal that sends nothing, Ctrl-C typed on it",
       [](Home&, RunOptions& o) { o.args = {"/dev/stdin"}; }, "/dev/stdin",
       "/DEV/STDIN", BreakBy::kCtrlCOnTerminal, true},
  };
  for (const Case& c : cases) {
    for (const bool preview : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (preview ? ", preview" : ", do_zoze"));
      if (c.fifo_or_stdin && Unsupported(Needs::kFifo)) continue;
      Home home;
      BuildHome(home, {{"AREA", "Old description"}},
                ListLine("AREA", "New description"));
      RunOptions o = OptionsFor(home);
      if (preview) o.binary = PreviewPath();
      o.time_limit_seconds = 20;  // a run the break misses fails, not hangs
      c.give(home, o);
      const BrokenRun b = RunToolBrokenWhileReading(
          o, c.list.empty() ? home.list() : c.list, c.by);
      ASSERT_TRUE(b.broken) << "the run never held its list";
      EXPECT_EQ(b.result.status, 255);
      EXPECT_EQ(b.result.out, "");
      EXPECT_EQ(b.result.err,
                (preview ? "" : PlainBanner(HomeDirShown(home)) +
                                    ReadingLine(c.shown)) +
                    "^C\r\n");
      EXPECT_LT(b.seconds, 1.0);
      RecordProperty(std::string(c.name) + (preview ? ", preview" : "") +
                         ", microseconds",
                     static_cast<int>(b.seconds * 1e6));
      EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
      EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
    }
  }
}

}  // namespace

namespace {

// Only a break or a lost lease ends a wait. Any other signal that cuts a
// waiting call short (the tool's own timer's, SIGURG, here sent by hand)
// is a retry: the open of the list, a FIFO that has no writer yet, goes on
// waiting, and once the list comes the run does its job.
TEST(Break, OtherSignalsEndNoWait) {
  if (const char* why = Unsupported(Needs::kFifo)) GTEST_SKIP() << why;
  Home home;
  BuildHome(home, {{"AREA", "old"}}, "");
  ASSERT_EQ(unlink(home.list().c_str()), 0);
  MakeFifo(home.list());
  RunOptions o = OptionsFor(home);
  o.time_limit_seconds = 30;
  bool waited = false, still_waiting = false, fed = false;
  RunResult r = RunToolActingOnStart(o, [&](pid_t pid) {
    for (int i = 0; i < 10000 && !waited; ++i) {
      waited = WaitsInOpen(pid);
      if (!waited) usleep(1000);
    }
    for (int k = 0; k < 5; ++k) {
      kill(pid, SIGURG);
      usleep(20 * 1000);
    }
    still_waiting = WaitsInOpen(pid);
    // Without waiting: a tool that has given up leaves no reader (ENXIO).
    const int fd = open(home.list().c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return;
    const std::string list = ListLine("AREA", "New description");
    fed = write(fd, list.data(), list.size()) ==
          static_cast<ssize_t>(list.size());
    close(fd);
  });
  EXPECT_TRUE(waited);
  EXPECT_TRUE(still_waiting);
  EXPECT_TRUE(fed);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                       SummaryLine(1));
  EXPECT_EQ(ReadFileBytes(home.kv()),
            WithDescription(home.records, "New description"));
}

// Ctrl-C ends the run also while a write waits: the console or standard
// output a pipe that is full and that nobody reads, or a terminal stopped
// with XOFF. Both programs end at once with status 255, the area files as
// they were; the "^C" line gets out only if it can without waiting.
TEST(Break, EndsAWriteThatWaits) {
  if (const char* why = Unsupported(Needs::kWaitSeenInWrite)) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    bool preview;
    std::vector<std::string> args;
    int full_fd;          // the pipe that is full from the start
    bool stderr_closed;   // the console fails, the error report waits
  } cases[] = {
      {"do_zoze, its banner into a full stderr", false, {}, 2, false},
      {"preview, its usage message into a full stderr", true, {"--nosuch"}, 2,
       false},
      {"preview, its report into a full stdout", true, {}, 1, false},
      {"preview, --help into a full stdout", true, {"--help"}, 1, false},
      {"do_zoze, the error report into a full stdout", false, {}, 1, true},
      {"preview, the error report into a full stdout", true, {"--nosuch"}, 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    BuildHome(home, {{"AREA", "Old description"}},
              ListLine("AREA", "New description"));
    RunOptions o = OptionsFor(home);
    if (c.preview) o.binary = PreviewPath();
    o.args = c.args;
    o.time_limit_seconds = 5;  // a run the break misses fails, not hangs
    if (c.stderr_closed) o.closed_fds = {2};
    bool broken = false;
    double seconds = 0;
    // Nobody reads the pipe until the run has ended.
    const RunResult r = RunToolActingInFirstWrite(
        o,
        [&](pid_t pid) {
          const auto broke_at = std::chrono::steady_clock::now();
          broken = kill(pid, SIGINT) == 0;
          siginfo_t info = {};
          waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
          seconds = std::chrono::duration<double>(
                        std::chrono::steady_clock::now() - broke_at)
                        .count();
        },
        c.full_fd);
    ASSERT_TRUE(broken) << "the run never waited in its write";
    EXPECT_EQ(r.status, 255);
    EXPECT_LT(seconds, 1.0);
    RecordProperty(std::string(c.name) + ", microseconds",
                   static_cast<int>(seconds * 1e6));
    // Nothing of the write that waited, and no "^C" line where it waits.
    EXPECT_EQ(r.out, "");
    if (c.full_fd == 2) {
      EXPECT_EQ(r.err, "");
    } else if (!c.stderr_closed) {
      EXPECT_EQ(r.err, "^C\r\n");
    }
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  }
}

TEST(Break, EndsAWriteToAStoppedTerminal) {
  if (const char* why = Unsupported(Needs::kWaitSeenInWrite)) GTEST_SKIP() << why;
  for (const BreakBy by : {BreakBy::kSignal, BreakBy::kCtrlCOnTerminal}) {
    for (const bool preview : {false, true}) {
      SCOPED_TRACE(std::string(preview ? "preview" : "do_zoze") +
                   (by == BreakBy::kSignal ? ", kill -INT" : ", Ctrl-C typed"));
      Home home;
      BuildHome(home, {{"AREA", "Old description"}},
                ListLine("AREA", "New description"));
      RunOptions o = OptionsFor(home);
      o.env["TERM"] = "xterm";
      if (preview) {
        o.binary = PreviewPath();
        o.args = {"--nosuch"};  // its usage message goes to the terminal
      }
      o.time_limit_seconds = 5;
      const BrokenRun b = RunToolBrokenOnStoppedTerminal(o, by);
      ASSERT_TRUE(b.broken) << "the run never waited in its write";
      EXPECT_EQ(b.result.status, 255);
      EXPECT_LT(b.seconds, 1.0);
      EXPECT_EQ(b.result.out, "");
      EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
      EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
    }
  }
}

}  // namespace
