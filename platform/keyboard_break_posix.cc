#include "platform/keyboard_break.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "platform/file_lease_posix.h"
#include "platform/keyboard_break_posix.h"

namespace {

volatile sig_atomic_t g_break = 0;

// A timer that, once armed, interrupts the run every few milliseconds with
// a signal whose handler does nothing: the interruption is all it is for,
// and SIGINT itself would turn a lost lease into a break.
constexpr int kRepeatSignal = SIGURG;
timer_t g_repeat;
volatile sig_atomic_t g_repeat_made = 0;
volatile sig_atomic_t g_repeating = 0;

constexpr long kRepeatNanoseconds = 10 * 1000 * 1000;

void OnInterrupt(int) {
  g_break = 1;
  KeepInterruptingWaits();
}

void OnRepeat(int) {}

// No SA_RESTART: a read or write that waits when the signal comes returns
// EINTR (or the count it got so far) rather than waiting on.
void Handle(int signal, void (*handler)(int)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(signal, &sa, nullptr);
}

}  // namespace

void BreakStart() {
  Handle(SIGINT, OnInterrupt);
  Handle(kRepeatSignal, OnRepeat);
  // A parent may have left them blocked; the break must still arrive.
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigaddset(&interrupt, kRepeatSignal);
  sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  // Made now, as a handler may only arm it. Without it a write that began
  // just after the flag was looked at waits for the next Ctrl-C.
  struct sigevent ev;
  memset(&ev, 0, sizeof ev);
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = kRepeatSignal;
  if (!g_repeat_made && timer_create(CLOCK_MONOTONIC, &ev, &g_repeat) == 0)
    g_repeat_made = 1;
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

// A write cannot wait as a read does, in ppoll: a pipe shows POLLOUT only
// with a whole page free, while a write that fits the room left goes
// straight in. So writes wait in write(2) itself, where the signal ends
// them, and the repeat closes the one gap, a signal that lands between the
// look at the flag and the write's start.
void KeepInterruptingWaits() {
  if (!g_repeat_made || g_repeating) return;
  g_repeating = 1;
  struct itimerspec every;
  memset(&every, 0, sizeof every);
  every.it_value.tv_nsec = kRepeatNanoseconds;
  every.it_interval.tv_nsec = kRepeatNanoseconds;
  timer_settime(g_repeat, 0, &every, nullptr);  // async-signal-safe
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
