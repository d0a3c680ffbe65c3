/*
 * Loops over write and pwrite, moving the pointer and the count by what each call put down, so
 * that a partial write goes on at its first unwritten byte. The plain loop also looks at the break
 * flag and the lease; the positioned one looks at neither.
 */
#include "platform/write_all_posix.h"

#include <errno.h>
#include <unistd.h>

#include "platform/file_lease_posix.h"
#include "platform/keyboard_break.h"

int WriteAll(int fd, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    if (BreakRaised()) return EINTR;
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      // With the lease kept, the retry passes the break check again.
      if (errno == EINTR && !LeaseLost()) continue;
      return errno;
    }
    if (w == 0) return -1;
    p += w;
    n -= static_cast<size_t>(w);
    // The signal may also have cut the write short.
    if (n > 0 && LeaseLost()) return EINTR;
  }
  return 0;
}

int WriteAllAt(int fd, int64_t offset, const void* buf, size_t n,
               size_t* stored) {
  const char* p = static_cast<const char*>(buf);
  if (stored) *stored = 0;
  while (n > 0) {
    ssize_t w = pwrite(fd, p, n, static_cast<off_t>(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return -1;
    p += w;
    // pwrite does not move the file position, so the offset must advance with the pointer.
    offset += w;
    n -= static_cast<size_t>(w);
    if (stored) *stored += static_cast<size_t>(w);
  }
  return 0;
}

bool WriteWithoutWaiting(int fd, const void* buf, size_t n) {
  return write(fd, buf, n) == static_cast<ssize_t>(n);
}
