#include "platform/file_lease_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/fatal_error.h"
#include "platform/file_io.h"
#include "platform/keyboard_break_posix.h"

namespace {

volatile sig_atomic_t g_lost = 0;
int g_fd = -1;
std::string g_path;
const char* g_label = "";

// A console write that began just after the flag was looked at must end
// too: the waits are interrupted from now on.
void OnLeaseBreak(int) {
  g_lost = 1;
  KeepInterruptingWaits();
}

}  // namespace

int TakeWriteLease(int fd, const std::string& path, const char* label) {
  g_fd = fd;
  g_path = path;
  g_label = label;
  // No SA_RESTART: a console write that waits when the signal comes returns
  // EINTR rather than waiting on.
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnLeaseBreak;
  sigemptyset(&sa.sa_mask);
  if (sigaction(kLeaseSignal, &sa, nullptr) != 0) return errno;
  sigset_t lease;
  sigemptyset(&lease);
  sigaddset(&lease, kLeaseSignal);
  sigprocmask(SIG_UNBLOCK, &lease, nullptr);
  if (fcntl(fd, F_SETSIG, kLeaseSignal) != 0) return errno;
  if (fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return errno;
  return 0;
}

bool LeaseLost() { return g_lost != 0; }

void EndForLostLease() {
  if (g_fd >= 0) FileFlush(g_fd, g_label);
  FatalError(kErrorShortWrite, "lease", g_label);
}

bool LeaseFileStillNamed() {
  if (g_fd < 0) return true;
  struct stat named, opened;
  return stat(g_path.c_str(), &named) == 0 && fstat(g_fd, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int LeaseFileDescriptor() { return g_fd; }

void ForgetLeaseFile(int fd) {
  if (fd == g_fd) g_fd = -1;
}
