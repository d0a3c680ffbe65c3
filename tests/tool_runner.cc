#include "tests/tool_runner.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/tool_system.h"

namespace {

std::vector<std::string> EnvStrings(const RunOptions& o) {
  std::vector<std::string> env;
  bool has_path = false;
  for (const auto& [k, v] : o.env) {
    env.push_back(k + "=" + v);
    if (k == "PATH") has_path = true;
  }
  if (!has_path) env.push_back("PATH=/usr/bin:/bin");
  return env;
}

// In the child: never returns.
[[noreturn]] void ExecTool(const RunOptions& o) {
  if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
  if (o.address_space_limit) {
    struct rlimit rl = {*o.address_space_limit, *o.address_space_limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(126);
  }
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  for (int fd : o.closed_fds) close(fd);
  std::vector<std::string> args =
      LaunchCommand(o.binary.empty() ? ToolPath() : o.binary);
  const std::string bin = args.front();
  args.insert(args.end(), o.args.begin(), o.args.end());
  std::vector<std::string> env = EnvStrings(o);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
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

// Starts the tool with standard input on /dev/null and standard output and
// error on fresh pipes, whose read ends are left in out_fd and err_fd (-1
// for a stderr reader closed from the start).
// `stderr_pipe_size`, when not 0, shrinks the stderr pipe.
pid_t SpawnOnPipes(const RunOptions& o, int& out_fd, int& err_fd,
                   int stderr_pipe_size = 0) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  if (stderr_pipe_size) (void)fcntl(err_pipe[1], F_SETPIPE_SZ, stderr_pipe_size);
  if (o.close_stderr_reader) {  // no reader at all, from the first write on
    close(err_pipe[0]);
    err_pipe[0] = -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    ExecTool(o);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  out_fd = out_pipe[0];
  err_fd = err_pipe[0];
  return pid;
}

int WaitForStatus(pid_t pid) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return DecodeStatus(wstatus);
}

}  // namespace

std::string ToolPath() { return DO_ZOZE_BINARY; }

RunResult RunTool(const RunOptions& o) {
  int out_fd, err_fd;
  pid_t pid = SpawnOnPipes(o, out_fd, err_fd);
  RunResult r;
  Drain(out_fd, err_fd, r.out, r.err, 65536, [&](size_t) {
    return o.close_stderr_after > 0 && r.err.size() >= o.close_stderr_after;
  });
  r.status = WaitForStatus(pid);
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

RunResult RunToolWithStderrOnPty(const RunOptions& o) {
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
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // the terminal is no controlling terminal of the run
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out_pipe[1], 1);
    dup2(slave, 2);
    close(master);
    ExecTool(o);
  }
  close(slave);
  close(out_pipe[1]);
  // Read both to their end. Helpers of the run may keep the terminal open
  // after the tool has ended, so its end is given two seconds from then.
  RunResult r;
  struct pollfd fds[2] = {{master, POLLIN, 0}, {out_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.err, &r.out};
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
  int out_fd, err_fd;
  // A small pipe keeps the tool close behind the reader once it stops.
  pid_t pid = SpawnOnPipes(o, out_fd, err_fd, 4096);
  RunResult r;
  bool acted = false;
  // Small reads: little is taken from the pipe past the marker.
  Drain(out_fd, err_fd, r.out, r.err, 512, [&](size_t before) {
    size_t from = before > marker.size() ? before - marker.size() : 0;
    if (!acted && r.err.find(marker, from) != std::string::npos) {
      acted = true;
      act(pid);
    }
    return false;
  });
  r.status = WaitForStatus(pid);
  return r;
}
