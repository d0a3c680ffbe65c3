// The POSIX waits that a keyboard break can end.
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_

#include <signal.h>
#include <sys/types.h>

#include <cstddef>

// Holds back the signals that end a wait, SIGINT and the signal of the area
// file's lease (platform/file_lease_posix.h), so that their flags can be
// looked at without one landing unseen before the wait starts. `before` gets
// the signal mask to put back after the wait, `waiting` the mask that lets
// them in, for ppoll.
void HoldWaitEndingSignals(sigset_t& before, sigset_t& waiting);

// read(2), after waiting until `fd` has something to give (data, its end or
// an error) or a break comes. After a break it fails with EINTR, whether the
// break came before the wait, during it or during the read itself. A lost
// lease on the area file ends the run there (EndForLostLease).
ssize_t BreakableRead(int fd, void* buf, size_t n);

// From the call on, every call that waits (a write to a full pipe or a
// stopped terminal, a read) is interrupted every few milliseconds until the
// run ends, so that a wait begun just after a flag was looked at ends too.
// For the handlers of the signals that end the run (the break, the lost
// lease), in which it is safe; it does nothing before BreakStart.
void KeepInterruptingWaits();

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
