#include "platform/keyboard_break.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "platform/file_lease_posix.h"
#include "platform/keyboard_break_posix.h"

namespace {

volatile sig_atomic_t g_break = 0;

void OnInterrupt(int) { g_break = 1; }

}  // namespace

void BreakStart() {
  // No SA_RESTART: a read that waits when the break comes returns EINTR
  // rather than waiting on.
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  // A parent may have left SIGINT blocked; the break must still arrive.
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

bool BreakRaised() { return g_break != 0; }

void HoldWaitEndingSignals(sigset_t& before, sigset_t& waiting) {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, kLeaseSignal);
  sigprocmask(SIG_BLOCK, &ending, &before);
  waiting = before;
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, kLeaseSignal);
}

// A break that lands after the flag was looked at and before the read
// blocks would be lost, and the read would wait for ever. So SIGINT is held
// back while the flag is looked at, and ppoll lets it in only as it starts
// to wait: a break from that moment on, including one held back, ends the
// wait at once. The same holds for the area file's lost lease. The signal
// mask is the whole mechanism: no pipe to the handler, no timeout to wake up
// on, and two calls more per read of up to 64 KiB. ppoll finds every file
// readable that cannot wait (a regular file, /dev/zero), so those cost no
// waiting at all.
ssize_t BreakableRead(int fd, void* buf, size_t n) {
  sigset_t before, waiting;
  HoldWaitEndingSignals(before, waiting);
  struct pollfd p = {fd, POLLIN, 0};
  while (!g_break && !LeaseLost() && ppoll(&p, 1, nullptr, &waiting) < 0 &&
         errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!g_break && LeaseLost()) EndForLostLease();
  if (g_break) {
    errno = EINTR;
    return -1;
  }
  // Should ppoll itself fail, the read still runs; a break during it is
  // EINTR all the same.
  return read(fd, buf, n);
}
