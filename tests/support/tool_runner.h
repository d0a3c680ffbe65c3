// Runs the built do_zoze the way a user does, for end-to-end tests: a
// scratch home directory, a chosen environment, standard output and standard
// error captured apart, the exit status.
#ifndef DO_ZOZE_TESTS_SUPPORT_TOOL_RUNNER_H_
#define DO_ZOZE_TESTS_SUPPORT_TOOL_RUNNER_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"

struct RunOptions {
  std::vector<std::string> args;
  // The whole environment of the run; nothing is inherited. PATH is added
  // when absent.
  std::map<std::string, std::string> env;
  std::string cwd;  // empty: the test's own working directory
  // Address-space limit for the run (RLIMIT_AS), in bytes.
  std::optional<rlim_t> address_space_limit;
  // File-size limit for the run (RLIMIT_FSIZE, `ulimit -f`), in bytes.
  std::optional<rlim_t> file_size_limit;
  bool close_stderr_reader = false;  // stderr a pipe nobody reads (EPIPE)
  // When > 0, the reader closes stderr once it has this many bytes, so a
  // run whose console output goes on for more than a pipe's buffer beyond
  // that point meets EPIPE in mid-run. RunTool only.
  size_t close_stderr_after = 0;
  // Empty: the do_zoze under test. A program of the build under test runs
  // through its launcher (LaunchCommand, tests/support/tool_system.h).
  std::string binary;
  // Standard descriptors (0, 1, 2) the tool is started without.
  std::vector<int> closed_fds;
  // Standard input: a pipe that a feeder process fills with these bytes and
  // then closes, as `zcat list.gz | do_zoze /dev/stdin` does. Unset:
  // /dev/null. Not for the runners on a pseudo-terminal.
  std::optional<std::string> stdin_bytes;
  // FIFOs (path to bytes, each FIFO made by the test) that a feeder process
  // opens for writing, fills with the bytes and closes while the tool runs.
  // Not for the runners on a pseudo-terminal.
  std::map<std::string, std::string> fifo_feeds;
  // What each feeder (stdin_bytes, fifo_feeds) does once its bytes are
  // down: close its end, so that the list ends; keep it open and send
  // nothing more, a writer that has gone silent; or send the bytes again
  // and again, a list that never ends. Feeders still at it when the run
  // ends are stopped.
  enum class FeedEnd { kClose, kHoldOpen, kRepeat };
  FeedEnd feed_end = FeedEnd::kClose;
  // When > 0, the tool is killed by SIGALRM (status 142) once it has run
  // this many seconds, so a run that would hang fails instead.
  unsigned time_limit_seconds = 0;
  // The run's locale, LC_ALL, which a Windows program under Wine takes the
  // machine's code pages from: it stands in for the launcher's own (see
  // LaunchCommand). A Linux program just finds it in its environment.
  // Empty: the launcher's, and none for Linux.
  std::string locale;
  // When not 0, every fdatasync and fsync the tool makes fails with this
  // errno (a seccomp filter installed just before the tool starts); see
  // CanFailFdatasync.
  int fdatasync_errno = 0;
};

// Whether fdatasync_errno works on this machine.
bool CanFailFdatasync();

struct RunResult {
  int status = -1;       // exit status; 128 + n when killed by signal n
  std::string out;       // standard output
  std::string err;       // standard error (the console)
};

// The path of the do_zoze binary under test.
std::string ToolPath();
// The path of the do_zoze_preview binary under test.
std::string PreviewPath();
// The Windows build's server of a list through a named pipe
// (tests/support/list_pipe_server_windows.cc), for Needs::kNamedPipe.
std::string ListPipeServerPath();

RunResult RunTool(const RunOptions& options);

// Runs under a pseudo-terminal (standard input, output and error all on it)
// and returns everything the terminal received, with the exit status.
RunResult RunToolOnPty(const RunOptions& options);

// Runs with one standard descriptor, `fd` (1 or 2), alone on a
// pseudo-terminal of 25 rows and 80 columns in raw mode, the other a pipe,
// standard input on /dev/null: `out` and `err` hold what each received.
RunResult RunToolWithPtyOn(const RunOptions& options, int fd);

// Runs like RunTool, with standard error a pipe of one page. Once `marker`
// has appeared on standard error, the reader stops reading it and calls
// `act` with the tool's process id, then reads both pipes to their end.
// Until then the tool can get at most about a page of console text past the
// marker before it blocks, so `act` meets it at a known stage of the run.
// `act` is not called when the run ends without showing the marker.
RunResult RunToolActingAt(const RunOptions& options, const std::string& marker,
                          const std::function<void(pid_t)>& act);

// The capacity of a pipe shrunk to one page, as RunToolActingInWrite makes
// standard error.
size_t OnePagePipeSize();

// Runs like RunTool, with standard error a pipe of one page
// (OnePagePipeSize) that nothing reads at first. The console's writes fill
// it from its start, and the first one that does not fit in what is left
// of the page waits: a test that knows the console text can so stop the
// tool in a chosen write. Once a thread of the tool waits in a write of
// `write_size` bytes, `act` is called with the tool's process id; then both
// pipes are read to their end. `act` is not called when the tool ends
// first, or waits in some other write for half a minute.
RunResult RunToolActingInWrite(const RunOptions& options, size_t write_size,
                               const std::function<void(pid_t)>& act);

// Runs like RunTool, with standard error a pipe that is full when the tool
// starts, as a console that takes no text: the tool's first console write
// waits (do_zoze's banner, written before it opens any file), its start-up
// done. Once it waits, `act` is called with the tool's process id; then
// both pipes are read to their end (`err` holds only what the tool wrote).
// `act` is not called when the tool ends first, or writes nothing for half
// a minute. With `full_fd` 1 it is standard output that is full, and the
// tool's first write there that waits.
RunResult RunToolActingInFirstWrite(const RunOptions& options,
                                    const std::function<void(pid_t)>& act,
                                    int full_fd = 2);

// Runs like RunTool, calling `act` with the tool's process id as soon as it
// is started, before anything is read from it.
RunResult RunToolActingOnStart(const RunOptions& options,
                               const std::function<void(pid_t)>& act);

// Whether a thread of process `pid` waits in a write(2) to its descriptor
// `fd` (a full pipe, a stopped terminal), as /proc shows it; never where
// such a wait cannot be seen (Needs::kWaitSeenInWrite).
bool WaitsInWriteTo(pid_t pid, int fd);

// Whether the process `pid` waits in an open(2) (openat on every machine
// the tests run on; under an emulator the host's call shows).
bool WaitsInOpen(pid_t pid);

// How a test breaks a run that is reading its list.
enum class BreakBy {
  kSignal,  // SIGINT, sent to the tool
  // Ctrl-C typed on standard input, a pseudo-terminal that is the run's
  // controlling terminal and on which nothing else is typed
  kCtrlCOnTerminal,
};

struct BrokenRun {
  RunResult result;
  bool broken = false;  // the break was made
  double seconds = 0;   // from the break to the end of the run
};

// Runs like RunTool (standard input as `by` says). Once the tool holds
// `list` open (a descriptor of its own that leads where `list` does;
// "/dev/stdin" stands for the run's standard input) and has had a tenth of
// a second more to start reading it, the run is broken as `by` says, and
// timed from there to its end. Holding the list means its start-up is done,
// so the break meets the tool's own handler, wherever the tool then is.
BrokenRun RunToolBrokenWhileReading(const RunOptions& options,
                                    const std::string& list, BreakBy by);

// Runs with standard error alone on a pseudo-terminal that is stopped as
// XOFF stops it (it takes no output), and the run's controlling terminal;
// standard output a pipe, standard input /dev/null. Once the tool waits in
// a write to it, the run is broken as `by` says and timed to its end; then
// output is let on and what the terminal got is read.
BrokenRun RunToolBrokenOnStoppedTerminal(const RunOptions& options, BreakBy by);

#endif  // DO_ZOZE_TESTS_SUPPORT_TOOL_RUNNER_H_
