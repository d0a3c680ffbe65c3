#include "tests/support/tool_runner.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "tests/support/tool_system.h"

namespace {

std::vector<std::string> EnvStrings(const RunOptions& o) {
  std::vector<std::string> env;
  bool has_path = false;
  for (const auto& [k, v] : o.env) {
    env.push_back(k + "=" + v);
    if (k == "PATH") has_path = true;
  }
  if (!has_path) env.push_back("PATH=/usr/bin:/bin");
  if (!o.locale.empty() && o.env.count("LC_ALL") == 0)
    env.push_back("LC_ALL=" + o.locale);
  return env;
}

// The flush calls of each architecture the tool's process may run as: the
// host's own, and on x86-64 also i386, which the 32-bit Windows build runs
// as under Wine's 32-bit loader (numbers from asm/unistd_32.h, whose names
// clash with the host's).
struct FlushCalls {
  uint32_t arch;
  uint32_t fdatasync;
  uint32_t fsync;
};
#if defined(__x86_64__)
constexpr FlushCalls kFlushCalls[] = {
    {AUDIT_ARCH_X86_64, __NR_fdatasync, __NR_fsync},
    {AUDIT_ARCH_I386, 148, 118},
};
#elif defined(__aarch64__)
constexpr FlushCalls kFlushCalls[] = {
    {AUDIT_ARCH_AARCH64, __NR_fdatasync, __NR_fsync},
};
#else
constexpr FlushCalls kFlushCalls[] = {{0, 0, 0}};  // unknown: no filter
#endif

// Makes every later fdatasync and fsync of this process (and what it
// executes) fail with `err`; other calls, and calls of other architectures,
// pass. The tool calls fdatasync; Wine flushes with fsync.
bool FailFdatasync(int err) {
  if (kFlushCalls[0].arch == 0) return false;
  const sock_filter kAllow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  const sock_filter kFail = BPF_STMT(
      BPF_RET | BPF_K,
      SECCOMP_RET_ERRNO | (static_cast<uint32_t>(err) & SECCOMP_RET_DATA));
  std::vector<sock_filter> filter;
  for (const FlushCalls& calls : kFlushCalls) {
    // arch == calls.arch ? (nr is one of them ? fail : allow) : next block
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                              offsetof(struct seccomp_data, arch)));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.arch, 0, 5));
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                              offsetof(struct seccomp_data, nr)));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.fdatasync, 1, 0));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.fsync, 0, 1));
    filter.push_back(kFail);
    filter.push_back(kAllow);
  }
  filter.push_back(kAllow);
  struct sock_fprog program = {static_cast<unsigned short>(filter.size()),
                               filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In the child: never returns.
[[noreturn]] void ExecTool(const RunOptions& o) {
  if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
  // Everything that allocates comes before the limits: the child shares
  // the test's whole address space, so under a low address-space limit any
  // new mapping of its own would fail before the tool even starts.
  std::vector<std::string> args =
      LaunchCommand(o.binary.empty() ? ToolPath() : o.binary, o.locale);
  const std::string bin = args.front();
  args.insert(args.end(), o.args.begin(), o.args.end());
  std::vector<std::string> env = EnvStrings(o);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (o.address_space_limit) {
    struct rlimit rl = {*o.address_space_limit, *o.address_space_limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(126);
  }
  if (o.file_size_limit) {
    struct rlimit rl = {*o.file_size_limit, *o.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(126);
  }
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  for (int fd : o.closed_fds) close(fd);
  if (o.time_limit_seconds > 0) alarm(o.time_limit_seconds);  // kept by execve
  if (o.fdatasync_errno != 0 && !FailFdatasync(o.fdatasync_errno)) _exit(125);
  execve(bin.c_str(), argv.data(), envp.data());
  _exit(127);
}

int DecodeStatus(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

// Reads both pipes to their end without letting either fill up, at most
// `read_size` bytes a read. After each read from stderr, `on_err` is given
// the size `err` had before it; when it returns true, stderr is closed.
void Drain(int out_fd, int err_fd, std::string& out, std::string& err,
           size_t read_size, const std::function<bool(size_t)>& on_err) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_fds = (out_fd >= 0) + (err_fd >= 0);
  if (out_fd < 0) fds[0].fd = -1;
  if (err_fd < 0) fds[1].fd = -1;
  char buf[65536];
  if (read_size > sizeof buf) read_size = sizeof buf;
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      ssize_t n = read(fds[i].fd, buf, read_size);
      bool cut = false;
      if (n > 0) {
        size_t before = sinks[i]->size();
        sinks[i]->append(buf, static_cast<size_t>(n));
        cut = i == 1 && on_err(before);
      }
      if (cut || (n <= 0 && (n == 0 || errno != EINTR))) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
}

int WaitForStatus(pid_t pid) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return DecodeStatus(wstatus);
}

// A child process that writes `bytes` to `fd`, or, when `fifo` is not
// empty, to that FIFO opened for writing, and then does as `end` says. It
// holds no other descriptor of the run's (`close_fds` are closed first), so
// the tool sees the end of its input exactly when the feeder is done.
pid_t StartFeeder(const std::string& fifo, int fd, const std::string& bytes,
                  const std::vector<int>& close_fds, RunOptions::FeedEnd end) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;
  for (int c : close_fds)
    if (c >= 0) close(c);
  alarm(60);  // a FIFO nobody opens must not keep it for ever
  if (!fifo.empty()) fd = open(fifo.c_str(), O_WRONLY);
  if (fd < 0) _exit(1);
  do {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);  // the reader is gone
      done += static_cast<size_t>(n);
    }
  } while (end == RunOptions::FeedEnd::kRepeat && !bytes.empty());
  if (end == RunOptions::FeedEnd::kHoldOpen)
    for (;;) pause();
  _exit(0);
}

// A started tool: its process, the read ends of its standard output and
// error (-1 for a stderr reader closed from the start), the feeders of its
// input, and what its standard input is (st_dev, st_ino).
struct Spawned {
  pid_t pid = -1;
  int out_fd = -1;
  int err_fd = -1;
  std::vector<pid_t> feeders;
  struct stat in {};
  size_t err_filler = 0;  // bytes in the stderr pipe before the tool's
  size_t out_filler = 0;  // the same in the stdout pipe
};

// Fills a pipe through its write end `fd` until it holds no more, and
// returns how many bytes it took.
size_t FillPipe(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
    throw std::runtime_error("fcntl failed");
  const std::string filler(4096, '.');
  size_t filled = 0;
  for (;;) {
    ssize_t n = write(fd, filler.data(), filler.size());
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EAGAIN: full
    }
  }
  // The descriptor the tool gets waits, as a pipe does.
  if (fcntl(fd, F_SETFL, flags) != 0) throw std::runtime_error("fcntl failed");
  return filled;
}

// Starts the tool with standard input on /dev/null (or a fed pipe, or
// `terminal`, a pseudo-terminal's slave side that becomes the run's
// controlling terminal) and standard output and error on fresh pipes.
// `stderr_pipe_size`, when not 0, shrinks the stderr pipe; with
// `fill_stderr` it is full before the tool starts.
Spawned SpawnOnPipes(const RunOptions& o, int stderr_pipe_size = 0,
                     int terminal = -1, bool fill_stderr = false,
                     bool fill_stdout = false) {
  Spawned s;
  // FIFO feeders first: forked before the pipes exist, they cannot hold them.
  for (const auto& [path, bytes] : o.fifo_feeds)
    s.feeders.push_back(StartFeeder(path, -1, bytes, {}, o.feed_end));
  int out_pipe[2], err_pipe[2], in_pipe[2] = {-1, -1};
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0 ||
      (o.stdin_bytes && pipe2(in_pipe, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");
  if (stderr_pipe_size) (void)fcntl(err_pipe[1], F_SETPIPE_SZ, stderr_pipe_size);
  if (fill_stderr) s.err_filler = FillPipe(err_pipe[1]);
  if (fill_stdout) s.out_filler = FillPipe(out_pipe[1]);
  if (o.close_stderr_reader) {  // no reader at all, from the first write on
    close(err_pipe[0]);
    err_pipe[0] = -1;
  }
  if (o.stdin_bytes) fstat(in_pipe[0], &s.in);
  if (terminal >= 0) fstat(terminal, &s.in);
  s.pid = fork();
  if (s.pid == 0) {
    int in = o.stdin_bytes ? in_pipe[0]
             : terminal >= 0 ? terminal
                             : open("/dev/null", O_RDONLY);
    if (terminal >= 0) {
      setsid();
      ioctl(terminal, TIOCSCTTY, 0);
    }
    dup2(in, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // Standard input is then held by descriptor 0 alone.
    for (int fd : {in_pipe[0], in_pipe[1], terminal})
      if (fd > 2) close(fd);
    ExecTool(o);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  s.out_fd = out_pipe[0];
  s.err_fd = err_pipe[0];
  if (o.stdin_bytes) {
    close(in_pipe[0]);
    s.feeders.push_back(StartFeeder("", in_pipe[1], *o.stdin_bytes,
                                    {s.out_fd, s.err_fd}, o.feed_end));
    close(in_pipe[1]);
  }
  return s;
}

// Whether the process `pid` has executed another program than this one
// and holds, at a descriptor above standard error, the file `file`
// (st_dev, st_ino). Waits for it up to ten seconds.
bool WaitUntilHolding(pid_t pid, const struct stat& file) {
  const std::string proc = "/proc/" + std::to_string(pid);
  char self[4096], exe[4096];
  const ssize_t self_len = readlink("/proc/self/exe", self, sizeof self);
  for (int tries = 0; tries < 10000; ++tries) {
    const ssize_t exe_len = readlink((proc + "/exe").c_str(), exe, sizeof exe);
    if (exe_len > 0 && (exe_len != self_len ||
                        memcmp(exe, self, static_cast<size_t>(exe_len)) != 0)) {
      for (int fd = 3; fd < 64; ++fd) {
        struct stat st;
        if (stat((proc + "/fd/" + std::to_string(fd)).c_str(), &st) == 0 &&
            st.st_dev == file.st_dev && st.st_ino == file.st_ino)
          return true;
      }
    }
    usleep(1000);
  }
  return false;
}

// The tool's exit status, once it has ended. A feeder still running then
// has nothing left to give: its reader is gone.
int Finish(const Spawned& s) {
  int status = WaitForStatus(s.pid);
  for (pid_t feeder : s.feeders) {
    kill(feeder, SIGKILL);
    WaitForStatus(feeder);
  }
  return status;
}

constexpr int kOnePage = 4096;  // the kernel rounds it up to its page

// write(2)'s number in the calls of a process whose program is built for
// `machine` (its ELF e_machine), or -1 for a machine not known here. The
// kernel shows a process's calls in its program's own numbering: a program
// under Wine's 32-bit loader makes i386 calls, and one under qemu-user is
// qemu-user's process, which makes the host's calls for it.
long WriteCallNumber(int machine) {
  switch (machine) {
    case 62:  // EM_X86_64
      return 1;
    case 183:  // EM_AARCH64
      return 64;
    case 3:   // EM_386
    case 40:  // EM_ARM
    case 22:  // EM_S390
      return 4;
  }
  return -1;
}

// Whether a thread of process `pid` waits in a write(2) that `wanted`
// takes (its descriptor and its size), as /proc/PID/task/TID/syscall shows
// it: the call's number and its arguments while it waits, "running" while
// it runs.
bool WaitsInWrite(pid_t pid,
                  const std::function<bool(int fd, size_t size)>& wanted) {
  const std::string proc = "/proc/" + std::to_string(pid);
  const long write_call = WriteCallNumber(ElfMachine(proc + "/exe"));
  if (write_call < 0) return false;
  const std::string tasks = proc + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return false;
  bool found = false;
  while (struct dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string state =
        ReadFileBytes(tasks + "/" + e->d_name + "/syscall");
    long number = -1;
    unsigned long long fd = 0, buf = 0, count = 0;
    if (sscanf(state.c_str(), "%ld 0x%llx 0x%llx 0x%llx", &number, &fd, &buf,
               &count) == 4 &&
        number == write_call &&
        wanted(static_cast<int>(fd), static_cast<size_t>(count)))
      found = true;
  }
  closedir(dir);
  return found;
}

// Whether process `pid` has ended, leaving it to be waited for.
bool HasEnded(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(pid), &info,
                WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

namespace {

std::string ProgramUnderTest(const std::string& name) {
  const ToolUnderTest& tool = TheToolUnderTest();
  return tool.build_dir + "/" + name + (tool.windows ? ".exe" : "");
}

}  // namespace

std::string ToolPath() { return ProgramUnderTest("do_zoze"); }
std::string PreviewPath() { return ProgramUnderTest("do_zoze_preview"); }

std::string ListPipeServerPath() {
  return ProgramUnderTest("zoze_list_pipe_server");
}

bool CanFailFdatasync() {
  pid_t pid = fork();
  if (pid == 0)
    _exit(FailFdatasync(EIO) && fdatasync(STDERR_FILENO) != 0 && errno == EIO
              ? 0
              : 1);
  return pid > 0 && WaitForStatus(pid) == 0;
}

RunResult RunTool(const RunOptions& o) {
  Spawned s = SpawnOnPipes(o);
  RunResult r;
  Drain(s.out_fd, s.err_fd, r.out, r.err, 65536, [&](size_t) {
    return o.close_stderr_after > 0 && r.err.size() >= o.close_stderr_after;
  });
  r.status = Finish(s);
  return r;
}

RunResult RunToolOnPty(const RunOptions& o) {
  int master = -1;
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) ExecTool(o);
  RunResult r;
  char buf[65536];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      r.err.append(buf, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child side is closed
    }
  }
  close(master);
  r.status = WaitForStatus(pid);
  return r;
}

RunResult RunToolWithPtyOn(const RunOptions& o, int fd) {
  int master = -1, slave = -1;
  struct termios raw;
  memset(&raw, 0, sizeof raw);
  cfmakeraw(&raw);
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, &raw, &ws) != 0)
    throw std::runtime_error("openpty failed");
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (fd != 1 && fd != 2) throw std::invalid_argument("no such descriptor");
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // the terminal is no controlling terminal of the run
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(fd == 1 ? slave : out_pipe[1], 1);
    dup2(fd == 1 ? out_pipe[1] : slave, 2);
    close(master);
    ExecTool(o);
  }
  close(slave);
  close(out_pipe[1]);
  // Read both to their end. Helpers of the run may keep the terminal open
  // after the tool has ended, so its end is given two seconds from then.
  RunResult r;
  struct pollfd fds[2] = {{master, POLLIN, 0}, {out_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {fd == 1 ? &r.out : &r.err,
                           fd == 1 ? &r.err : &r.out};
  int open_fds = 2;
  bool ended = false;
  auto deadline = std::chrono::steady_clock::time_point::max();
  char buf[65536];
  while (open_fds > 0 && std::chrono::steady_clock::now() < deadline) {
    if (!ended) {
      int wstatus = 0;
      if (waitpid(pid, &wstatus, WNOHANG) == pid) {
        ended = true;
        r.status = DecodeStatus(wstatus);
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      }
    }
    if (poll(fds, 2, 100) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {  // EIO: the terminal is closed
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (const struct pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  if (!ended) r.status = WaitForStatus(pid);
  return r;
}

RunResult RunToolActingAt(const RunOptions& o, const std::string& marker,
                          const std::function<void(pid_t)>& act) {
  // A small pipe keeps the tool close behind the reader once it stops.
  Spawned s = SpawnOnPipes(o, 4096);
  RunResult r;
  bool acted = false;
  // Small reads: little is taken from the pipe past the marker.
  Drain(s.out_fd, s.err_fd, r.out, r.err, 512, [&](size_t before) {
    size_t from = before > marker.size() ? before - marker.size() : 0;
    if (!acted && r.err.find(marker, from) != std::string::npos) {
      acted = true;
      act(s.pid);
    }
    return false;
  });
  r.status = Finish(s);
  return r;
}

size_t OnePagePipeSize() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  (void)fcntl(fds[1], F_SETPIPE_SZ, kOnePage);
  int size = fcntl(fds[1], F_GETPIPE_SZ);
  close(fds[0]);
  close(fds[1]);
  if (size <= 0) throw std::runtime_error("F_GETPIPE_SZ failed");
  return static_cast<size_t>(size);
}

RunResult RunToolActingInWrite(const RunOptions& o, size_t write_size,
                               const std::function<void(pid_t)>& act) {
  Spawned s = SpawnOnPipes(o, kOnePage);
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!HasEnded(s.pid) && std::chrono::steady_clock::now() < give_up) {
    if (WaitsInWrite(s.pid,
                     [&](int, size_t size) { return size == write_size; })) {
      act(s.pid);
      break;
    }
    usleep(1000);
  }
  RunResult r;
  Drain(s.out_fd, s.err_fd, r.out, r.err, 65536, [](size_t) { return false; });
  r.status = Finish(s);
  return r;
}

RunResult RunToolActingInFirstWrite(const RunOptions& o,
                                    const std::function<void(pid_t)>& act,
                                    int full_fd) {
  Spawned s = SpawnOnPipes(o, kOnePage, -1, full_fd == STDERR_FILENO,
                           full_fd == STDOUT_FILENO);
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!HasEnded(s.pid) && std::chrono::steady_clock::now() < give_up) {
    if (WaitsInWrite(s.pid, [&](int fd, size_t) { return fd == full_fd; })) {
      act(s.pid);
      break;
    }
    usleep(1000);
  }
  RunResult r;
  Drain(s.out_fd, s.err_fd, r.out, r.err, 65536, [](size_t) { return false; });
  r.err.erase(0, s.err_filler);
  r.out.erase(0, s.out_filler);
  r.status = Finish(s);
  return r;
}

BrokenRun RunToolBrokenOnStoppedTerminal(const RunOptions& o, BreakBy by) {
  int master = -1, terminal = -1;
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &terminal, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  // What XOFF typed on it does: the terminal takes no output until XON.
  if (tcflow(terminal, TCOOFF) != 0) throw std::runtime_error("tcflow failed");
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);  // so that Ctrl-C typed on it reaches the run
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out_pipe[1], 1);
    dup2(terminal, 2);
    close(master);
    if (terminal > 2) close(terminal);
    ExecTool(o);
  }
  close(out_pipe[1]);
  BrokenRun b;
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!HasEnded(pid) && std::chrono::steady_clock::now() < give_up) {
    if (WaitsInWrite(pid, [](int fd, size_t) { return fd == STDERR_FILENO; })) {
      b.broken = by == BreakBy::kSignal ? kill(pid, SIGINT) == 0
                                        : write(master, "\x03", 1) == 1;
      break;
    }
    usleep(1000);
  }
  const auto broke_at = std::chrono::steady_clock::now();
  if (!b.broken) kill(pid, SIGKILL);
  b.result.status = WaitForStatus(pid);
  b.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - broke_at)
          .count();
  // Output on again, to read what the run got out.
  tcflow(terminal, TCOON);
  close(terminal);
  Drain(out_pipe[0], -1, b.result.out, b.result.err, 65536,
        [](size_t) { return false; });
  close(out_pipe[0]);
  const int flags = fcntl(master, F_GETFL);
  fcntl(master, F_SETFL, flags | O_NONBLOCK);
  char buf[65536];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
    b.result.err.append(buf, static_cast<size_t>(n));
  close(master);
  return b;
}

bool WaitsInWriteTo(pid_t pid, int fd) {
  return WaitsInWrite(pid, [fd](int in, size_t) { return in == fd; });
}

bool WaitsInOpen(pid_t pid) {
  long number = -1;
  const std::string state =
      ReadFileBytes("/proc/" + std::to_string(pid) + "/syscall");
  return sscanf(state.c_str(), "%ld", &number) == 1 && number == SYS_openat;
}

RunResult RunToolActingOnStart(const RunOptions& o,
                               const std::function<void(pid_t)>& act) {
  Spawned s = SpawnOnPipes(o);
  act(s.pid);
  RunResult r;
  Drain(s.out_fd, s.err_fd, r.out, r.err, 65536, [](size_t) { return false; });
  r.status = Finish(s);
  return r;
}

BrokenRun RunToolBrokenWhileReading(const RunOptions& o,
                                    const std::string& list, BreakBy by) {
  int master = -1, terminal = -1;
  if (by == BreakBy::kCtrlCOnTerminal &&
      openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  Spawned s = SpawnOnPipes(o, 0, terminal);
  if (terminal >= 0) close(terminal);
  struct stat target {};
  const bool known = list == "/dev/stdin"
                         ? s.in.st_ino != 0
                         : stat(list.c_str(), &target) == 0;
  if (list == "/dev/stdin") target = s.in;

  BrokenRun b;
  std::chrono::steady_clock::time_point broke_at;
  // The tool writes at most its banner before the list, far less than a
  // pipe holds, so its output can wait until the break is made.
  if (known && WaitUntilHolding(s.pid, target)) {
    usleep(100 * 1000);
    broke_at = std::chrono::steady_clock::now();
    b.broken = by == BreakBy::kSignal ? kill(s.pid, SIGINT) == 0
                                      : write(master, "\x03", 1) == 1;
  }
  // A run that could not be broken would wait for ever.
  if (!b.broken) kill(s.pid, SIGKILL);
  Drain(s.out_fd, s.err_fd, b.result.out, b.result.err, 65536,
        [](size_t) { return false; });
  if (b.broken)
    b.seconds = std::chrono::duration<double>(
                    std::chrono::steady_clock::now() - broke_at)
                    .count();
  b.result.status = Finish(s);
  if (master >= 0) close(master);
  return b;
}
