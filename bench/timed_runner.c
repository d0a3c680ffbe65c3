/* The bench's runner: runs one program a request and reports its wall
 * time, its peak resident size and its exit status.
 *
 * A forked child starts with its parent's resident pages, and its peak
 * counts them even after exec, so the bench, a C++ program holding every
 * case's files, would show its own size as every run's peak. This small C
 * process forks the runs instead.
 *
 * Each request is one line on standard input, four fields separated by
 * tabs: the bytes to feed (0: standard input is /dev/null and no argument
 * is given; otherwise the run reads that many bytes of "x" lines from a
 * pipe as /dev/stdin), the file that takes the run's standard error
 * (emptied first; /dev/null where the field is empty), the home directory
 * (KAVOLIN, and the working directory), and the program. The disk is
 * synced before each run, outside its time. Each answer is
 * one line on standard output: the status (128 + n for signal n), the
 * milliseconds, the peak in KiB and the page faults. */
#define _GNU_SOURCE /* syncfs */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void Feed(int fd, unsigned long long bytes) {
  static char block[65536];
  for (size_t i = 0; i < sizeof block; i += 2) memcpy(block + i, "x\n", 2);
  while (bytes > 0) {
    const size_t n = bytes < sizeof block ? (size_t)bytes : sizeof block;
    const ssize_t w = write(fd, block, n);
    if (w <= 0) break;
    bytes -= (unsigned long long)w;
  }
}

/* What earlier runs left to write goes to the disk first, so that a run's
 * flush of AREAFILE.KV waits for its own writes only, whichever program ran
 * before it. */
static void SettleDisk(const char* home) {
  const int fd = open(home, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)syncfs(fd);
  close(fd);
}

static void Run(unsigned long long feed, const char* console, char* home,
                char* binary) {
  char kavolin[4200];
  snprintf(kavolin, sizeof kavolin, "KAVOLIN=%s", home);
  char path[] = "PATH=/usr/bin:/bin";
  char* envp[] = {kavolin, path, NULL};
  char stdin_name[] = "/dev/stdin";
  char* argv[] = {binary, feed ? stdin_name : NULL, NULL};
  int fds[2] = {-1, -1};
  if (feed && pipe(fds) != 0) {
    printf("-1 0 0 0\n");
    return;
  }
  SettleDisk(home);
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    const int err_fd =
        *console ? open(console, O_WRONLY | O_CREAT | O_TRUNC, 0644) : null_fd;
    if (null_fd < 0 || err_fd < 0 || chdir(home) != 0) _exit(126);
    dup2(feed ? fds[0] : null_fd, 0);
    dup2(null_fd, 1);
    dup2(err_fd, 2);
    if (feed) {
      close(fds[0]);
      close(fds[1]);
    }
    execve(binary, argv, envp);
    _exit(127);
  }
  if (feed) {
    close(fds[0]);
    if (pid > 0) Feed(fds[1], feed);
    close(fds[1]);
  }
  int wstatus = 0;
  struct rusage ru;
  memset(&ru, 0, sizeof ru);
  if (pid < 0 || wait4(pid, &wstatus, 0, &ru) < 0) {
    printf("-1 0 0 0\n");
    return;
  }
  const double ms = Now() - start;
  const int status =
      WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  printf("%d %.4f %ld %ld\n", status, ms, ru.ru_maxrss,
         ru.ru_minflt + ru.ru_majflt);
}

int main(void) {
  signal(SIGPIPE, SIG_IGN); /* a run that stops reading its feed */
  static char request[8400];
  while (fgets(request, sizeof request, stdin)) {
    request[strcspn(request, "\n")] = '\0';
    char* console = strchr(request, '\t');
    char* home = console ? strchr(console + 1, '\t') : NULL;
    char* binary = home ? strchr(home + 1, '\t') : NULL;
    if (!binary) {
      printf("-1 0 0 0\n");
    } else {
      *console++ = '\0';
      *home++ = '\0';
      *binary++ = '\0';
      Run(strtoull(request, NULL, 10), console, home, binary);
    }
    fflush(stdout);
  }
  return 0;
}
