// system.h on Linux.
#include "platform/system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "platform/ascii.h"
#include "platform/root_walk_posix.h"

extern char** environ;

namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// ---- The stop ----

volatile sig_atomic_t g_stop = 0;  // a StopReason

// The lease's signal is SIGIO itself, with a handler: a real-time signal
// would fall back to SIGIO when the signal queue is full, and SIGIO's
// default action ends the process.
constexpr int kLeaseSignal = SIGIO;
// The timer's signal only interrupts; SIGINT itself would turn a lost lease
// into a break.
constexpr int kRepeatSignal = SIGURG;
constexpr long kRepeatNanoseconds = 10 * 1000 * 1000;
timer_t g_repeat;
bool g_repeat_made = false;  // before any handler is installed
volatile sig_atomic_t g_repeating = 0;

// Asks for the stop and arms the timer (timer_settime is safe in a
// handler): from then on every wait is cut short within 10 ms, also one
// begun just after the stop was looked at. A wait is the call itself, which
// the signal ends: a write could not wait in ppoll as a read can, since a
// pipe shows POLLOUT only with a page free while a write that fits the room
// left goes straight in.
void RequestStop(StopReason why) {
  if (g_stop == 0) g_stop = static_cast<sig_atomic_t>(why);
  if (!g_repeat_made || g_repeating) return;
  g_repeating = 1;
  struct itimerspec every;
  memset(&every, 0, sizeof every);
  every.it_value.tv_nsec = kRepeatNanoseconds;
  every.it_interval.tv_nsec = kRepeatNanoseconds;
  timer_settime(g_repeat, 0, &every, nullptr);
}

void OnInterrupt(int) { RequestStop(StopReason::kBreak); }
void OnLeaseBreak(int) { RequestStop(StopReason::kLeaseLost); }
void OnRepeat(int) {}

// Without SA_RESTART, so that a call waiting when the signal comes returns
// EINTR (or the count so far). The stop's handlers hold each other back,
// so that the first reason stays; a parent may have left the signal
// blocked.
int Handle(int signal, void (*handler)(int)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, kLeaseSignal);
  if (sigaction(signal, &sa, nullptr) != 0) return errno;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  return 0;
}

// ---- Start, the command line ----

int g_argc = 0;
char** g_argv = nullptr;
int64_t g_size_limit = INT64_MAX;

// A run started with standard output or error closed would hand those
// numbers to the area files it opens, and the console and the error report
// would then write into them. An O_PATH descriptor holds each free number
// instead: writes to it fail with EBADF, as to the closed one.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    int held = open("/dev/null", O_PATH);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// ---- Memory ----

constexpr int64_t kMaxAvailCap = 2147483647;

// Bytes of address space the process maps now; -1 when it cannot be told.
// Read without stdio, so it needs no memory when memory is short.
int64_t MappedBytes() {
  int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[64];
  ssize_t got = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (got <= 0) return -1;
  buf[got] = '\0';
  char* end = nullptr;
  long long pages = strtoll(buf, &end, 10);
  if (end == buf || pages < 0) return -1;
  return pages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// ---- Names ----

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// The one entry of the directory `dir` whose name is `base` but for ASCII
// letter case, or "" when there is none or more than one. It reads the
// directory that was judged, not a name of it.
std::string FindCaseVariant(int dir, const std::string& base) {
  const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "";
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return "";
  }
  std::string found;
  int matches = 0;
  while (struct dirent* e = readdir(d)) {
    if (SameIgnoringAsciiCase(e->d_name, base)) {
      found = e->d_name;
      ++matches;
    }
  }
  closedir(d);
  return matches == 1 ? found : "";
}

// Every file is opened here, by a descriptor of its directory, so that
// root's rules hold for all of them, the name found by its case included.
int OpenDirectory(const std::string& path) {
  if (RootJudgesLinks()) return RootOpenDirectory(path);
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? -errno : fd;
}

// The descriptor, and `st` the stat of the file opened; or -errno.
int OpenIn(int dir, const std::string& name, int flags, FileUse use,
           struct stat& st) {
  if (RootJudgesLinks()) return RootOpenIn(dir, name, flags, use, &st);
  const int fd = openat(dir, name.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -errno;
  if (fstat(fd, &st) == 0) return fd;
  const int err = errno;
  close(fd);
  return -err;
}

// What an open would meet, looked at without one, so that no lease is
// broken: 0 and the file's stat, or -errno.
int LookIn(int dir, const std::string& name, struct stat& st) {
  if (RootJudgesLinks()) return RootLookIn(dir, name, st);
  return fstatat(dir, name.c_str(), &st, 0) == 0 ? 0 : -errno;
}

// Whether the open `fd` is the file `named`, by device and inode.
bool Holds(int fd, const struct stat& named) {
  struct stat held;
  return fstat(fd, &held) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// What `at(dir, base)` gives for `name` by the rules of names (system.h):
// `base`, its last name, in a descriptor of its directory, and where that
// is -ENOENT, the one entry with that name but for letter case. A result,
// or -errno; `used`, when given, gets the name that gave it.
template <typename At>
int AtNamed(std::string_view name, At at, std::string* used = nullptr) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return -ENOENT;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) base = ".";  // "dir/" names the directory itself
  const int d = OpenDirectory(dir);
  if (d < 0) return d;
  int got = at(d, base);
  if (got == -ENOENT) {
    const std::string found = FindCaseVariant(d, base);
    if (!found.empty() && (got = at(d, found)) >= 0) base = found;
  }
  close(d);
  if (used && got >= 0)
    *used = slash == std::string::npos ? base : path.substr(0, slash + 1) + base;
  return got;
}

// The file opened as `fd`, whose stat is `st`, kept for `access` (system.h's
// SysOpen) or closed: the descriptor, or -errno. The area files are opened
// with O_NONBLOCK, so that a FIFO cannot block the open, and made blocking
// again once they are known to be regular.
int Checked(int fd, const struct stat& st, FileAccess access) {
  const bool regular = access != FileAccess::kStream;
  int err = 0;
  if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (access == FileAccess::kUpdate && (st.st_mode & 0222) == 0)
    err = EACCES;
  else if (regular && !S_ISREG(st.st_mode))
    err = EOPNOTSUPP;
  // Of the flags it was opened with, O_NONBLOCK is the only one F_SETFL
  // changes: setting none clears it and keeps the rest.
  if (err == 0 && regular && fcntl(fd, F_SETFL, 0) != 0) err = errno;
  if (err == 0) return fd;
  close(fd);
  return -err;
}

// open(2) of `name` by the rules of names for `access`, and Checked: the
// descriptor, or -errno. `opened`, when given, gets the name opened.
int OpenChecked(std::string_view name, FileAccess access,
                std::string* opened = nullptr) {
  const bool regular = access != FileAccess::kStream;
  const int flags = (access == FileAccess::kUpdate ? O_RDWR : O_RDONLY) |
                    (regular ? O_NONBLOCK : 0);
  const FileUse use = regular ? FileUse::kReadWrite : FileUse::kRead;
  struct stat st;
  const int fd = AtNamed(
      name,
      [&](int dir, const std::string& base) {
        return OpenIn(dir, base, flags, use, st);
      },
      opened);
  return fd < 0 ? fd : Checked(fd, st, access);
}

// ---- The file opened alone ----

int g_alone_fd = -1;
std::string g_alone_path;  // the name it was opened by

// A duplicate of the descriptor opened alone, at its start.
int DuplicateAlone() {
  const int fd = fcntl(g_alone_fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -errno;
  if (lseek(fd, 0, SEEK_SET) < 0) {
    const int err = errno;
    close(fd);
    return -err;
  }
  return fd;
}

// OpenChecked for kStream. The list may be AREAFILE.KV itself (the same
// name, a link): an open of it would break the tool's own lease, so while a
// file is opened alone each name is looked at before it is opened, in the
// same pass, and that file is read through a duplicate of the leased
// descriptor, from its start. The two share the position, which the list's
// reads alone use: records go to offsets, and the size that moves it is
// asked before record writes only, once the list is read.
int OpenStream(std::string_view name) {
  struct stat st;
  const int fd = AtNamed(name, [&st](int dir, const std::string& base) {
    if (g_alone_fd >= 0) {
      if (const int err = LookIn(dir, base, st)) return err;
      if (Holds(g_alone_fd, st)) return DuplicateAlone();
    }
    return OpenIn(dir, base, O_RDONLY, FileUse::kRead, st);
  });
  return fd < 0 ? fd : Checked(fd, st, FileAccess::kStream);
}

int SyncData(intptr_t handle) {
  return fdatasync(Fd(handle)) == 0 ? 0 : errno;
}
FlushCall g_flush = SyncData;

// ---- The console ----

int g_console = STDERR_FILENO;
ConsoleKind g_console_kind = ConsoleKind::kPlain;

}  // namespace

void SysStart(int argc, char** argv) {
  HoldStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // Once, not before each record write, where a run with many rewrites
  // spent a good part of its time on it.
  struct rlimit rl;
  g_size_limit = getrlimit(RLIMIT_FSIZE, &rl) != 0 ||
                         rl.rlim_cur == RLIM_INFINITY ||
                         rl.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                     ? INT64_MAX
                     : static_cast<int64_t>(rl.rlim_cur);
  g_argc = argc;
  g_argv = argv;
  // Made now, as a handler may only arm it.
  struct sigevent ev;
  memset(&ev, 0, sizeof ev);
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = kRepeatSignal;
  g_repeat_made = timer_create(CLOCK_MONOTONIC, &ev, &g_repeat) == 0;
  Handle(kRepeatSignal, OnRepeat);
  Handle(SIGINT, OnInterrupt);
}

void SysExit(int status) { _exit(status & 0xFF); }

StopReason SysStop() { return static_cast<StopReason>(g_stop); }

std::string GetEnv(std::string_view name) {
  std::string wanted(name);
  for (char& c : wanted) c = AsciiUpper(c);
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string_view::npos && entry.substr(0, eq) == wanted)
      return std::string(entry.substr(eq + 1));
  }
  return std::string();
}

int ArgCount() { return g_argc > 0 ? g_argc - 1 : 0; }

std::string_view Arg(int n) {
  if (n < 1 || n > ArgCount()) return {};
  return g_argv[n];
}

bool SlashQuestionAsksForHelp() { return false; }

// AT_SECURE is the kernel's own word that this program gained rights at its
// start: set-ID bits, and file capabilities, which leave the ids alone.
const char* RightsNotOwn() {
  const bool user = getuid() != geteuid();
  const bool group = getgid() != getegid();
  if (user && group) return "set-user-ID and set-group-ID";
  if (user) return "set-user-ID";
  if (group) return "set-group-ID";
  return getauxval(AT_SECURE) != 0 ? "with file capabilities" : nullptr;
}

int32_t LargestFreeBlockUnder(int64_t limit, int64_t mapped,
                              int64_t page_size) {
  if (page_size < 1) page_size = 1;
  int64_t room = mapped < 0 ? limit : limit - mapped;
  room = room / page_size * page_size -
         3 * static_cast<int64_t>(sizeof(size_t));
  if (room < 0) room = 0;
  if (room > kMaxAvailCap) room = kMaxAvailCap;
  return static_cast<int32_t>(room);
}

int32_t MaxAvail() {
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
    return static_cast<int32_t>(kMaxAvailCap);
  int64_t limit = rl.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                      ? INT64_MAX
                      : static_cast<int64_t>(rl.rlim_cur);
  return LargestFreeBlockUnder(limit, MappedBytes(), sysconf(_SC_PAGESIZE));
}

int SysOpen(intptr_t& handle, std::string_view name, FileAccess access) {
  handle = kNoFile;
  int fd;
  do {  // of these, only a FIFO's open waits
    fd = access == FileAccess::kStream ? OpenStream(name)
                                       : OpenChecked(name, access);
  } while (fd == -EINTR && access != FileAccess::kStream);
  if (fd == -EINTR) return kInterrupted;
  if (fd < 0) return -fd;
  handle = fd;
  return 0;
}

int SysOpenAlone(intptr_t& handle, std::string_view name) {
  handle = kNoFile;
  std::string opened;
  int fd;
  do {
    fd = OpenChecked(name, FileAccess::kUpdate, &opened);
  } while (fd == -EINTR);
  if (fd < 0) return -fd;
  g_alone_fd = fd;
  g_alone_path = opened;
  // EACCES (not the owner), EINVAL and ENOLCK (no leases on this file
  // system) leave the run to go on without a lease.
  int err = Handle(kLeaseSignal, OnLeaseBreak);
  if (err == 0 && fcntl(fd, F_SETSIG, kLeaseSignal) != 0) err = errno;
  if (err == 0 && fcntl(fd, F_SETLEASE, F_WRLCK) != 0) err = errno;
  if (err == EAGAIN || err == EBUSY) {
    g_alone_fd = -1;
    close(fd);
    return kInUse;
  }
  handle = fd;
  return 0;
}

bool SysAloneStillNamed() {
  if (g_alone_fd < 0) return true;
  struct stat named;
  return stat(g_alone_path.c_str(), &named) == 0 && Holds(g_alone_fd, named);
}

bool SysSameFile(intptr_t handle, std::string_view name) {
  struct stat named;
  const auto look = [&named](int dir, const std::string& base) {
    return LookIn(dir, base, named);
  };
  return AtNamed(name, look) == 0 && Holds(Fd(handle), named);
}

int SysHoldLock(intptr_t handle, bool exclusive) {
  // The lock belongs to the open file, which the duplicate keeps open after
  // `handle` is closed; it is let go of as the process ends.
  const int fd = fcntl(Fd(handle), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return 0;
  int err = 0;
  while (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    err = errno;
    if (err != EINTR) break;
  }
  if (err == 0) return 0;
  close(fd);
  // ENOLCK, EOPNOTSUPP and the like: no lock on this file system.
  return err == EWOULDBLOCK ? kInUse : 0;
}

int SysReadSome(intptr_t handle, void* buf, size_t n, size_t& got) {
  got = 0;
  const ssize_t r = read(Fd(handle), buf, n);
  if (r < 0) return errno == EINTR ? kInterrupted : errno;
  got = static_cast<size_t>(r);
  return 0;
}

int SysReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
              size_t& got) {
  got = 0;
  ssize_t r;
  while ((r = pread(Fd(handle), buf, n, static_cast<off_t>(offset))) < 0)
    if (errno != EINTR) return errno;
  got = static_cast<size_t>(r);
  return 0;
}

int SysWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
               size_t& put) {
  put = 0;
  ssize_t w;
  while ((w = pwrite(Fd(handle), buf, n, static_cast<off_t>(offset))) < 0)
    if (errno != EINTR) return errno;
  put = static_cast<size_t>(w);
  return w == 0 && n > 0 ? kWroteNothing : 0;
}

int SysWrite(intptr_t handle, const void* buf, size_t n, size_t& put) {
  put = 0;
  const ssize_t w = write(Fd(handle), buf, n);
  if (w < 0) return errno == EINTR ? kInterrupted : errno;
  put = static_cast<size_t>(w);
  return w == 0 && n > 0 ? kWroteNothing : 0;
}

int SysSize(intptr_t handle, int64_t& size) {
  const off_t end = lseek(Fd(handle), 0, SEEK_END);
  size = end;
  return end < 0 ? errno : 0;
}

int64_t SysSizeLimit() { return g_size_limit; }

FlushCall SetFlushCall(FlushCall call) { return std::exchange(g_flush, call); }

int SysFlush(intptr_t handle) {
  int err;
  while ((err = g_flush(handle)) == EINTR) {
  }
  return err;
}

int SysClose(intptr_t handle) {
  if (Fd(handle) == g_alone_fd) g_alone_fd = -1;
  // On Linux the descriptor is gone even when close is interrupted.
  return close(Fd(handle)) != 0 && errno != EINTR ? errno : 0;
}

bool SysFullDisk(int code) {
  return code == ENOSPC || code == EDQUOT || code == EFBIG;
}

const int kWriteFault = EIO;
const std::string_view kOutLineEnd = "\n";

intptr_t SysStandardOutput() { return STDOUT_FILENO; }
intptr_t SysStandardError() { return STDERR_FILENO; }

void SysConsoleStart(intptr_t handle) {
  g_console = Fd(handle);
  const char* term = getenv("TERM");
  g_console_kind = isatty(g_console) && term && *term && strcmp(term, "dumb")
                       ? ConsoleKind::kTerminal
                       : ConsoleKind::kPlain;
}

intptr_t SysConsole() { return g_console; }
ConsoleKind SysConsoleKind() { return g_console_kind; }
int SysScreenAttribute(uint8_t) { return 0; }
int SysScreenClear() { return 0; }
void SysScreenRestore() {}

int SysOemCodePage() { return 0; }
