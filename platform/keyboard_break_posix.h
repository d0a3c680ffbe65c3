// The POSIX waits that a keyboard break can end.
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_

#include <signal.h>
#include <sys/types.h>

#include <cstddef>

// read(2), after waiting until `fd` has something to give (data, its end or
// an error) or a break comes. After a break it fails with EINTR, whether the
// break came before the wait, during it or during the read itself.
ssize_t BreakableRead(int fd, void* buf, size_t n);

// Adds to `set` the signals that end a wait: held back while a read looks
// at the flag, let in only while ppoll waits.
void AddWaitEndingSignals(sigset_t* set);

// From the break on, every call that waits (a write to a full pipe or a
// stopped terminal, a read) is interrupted again every few milliseconds
// until the run ends, so that a wait begun just after the flag was looked
// at ends too. Safe in a signal handler; the break's own handler calls it.
void KeepInterruptingWaits();

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
