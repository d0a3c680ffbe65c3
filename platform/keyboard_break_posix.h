// The POSIX read that a keyboard break can end.
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_

#include <sys/types.h>

#include <cstddef>

// read(2), after waiting until `fd` has something to give (data, its end or
// an error) or a break comes. After a break it fails with EINTR, whether the
// break came before the wait, during it or during the read itself.
ssize_t BreakableRead(int fd, void* buf, size_t n);

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_POSIX_H_
