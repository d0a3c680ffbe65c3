// write(2) or pwrite(2) until every byte is down, retrying on EINTR and
// partial writes. A write that a lost lease on the area file interrupts
// (platform/file_lease_posix.h) is not retried: it fails with EINTR, so
// that a console write that waits cannot keep the tool from ending.
#ifndef DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_
#define DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_

#include <cstddef>
#include <cstdint>

// 0 when all n bytes were written; otherwise the errno of the failing call,
// or -1 when write(2) put down nothing without an error.
int WriteAll(int fd, const void* buf, size_t n);

// The same with pwrite(2), from byte `offset` of the file on; `stored`,
// when given, gets how many bytes went down, also when a call failed.
int WriteAllAt(int fd, int64_t offset, const void* buf, size_t n,
               size_t* stored = nullptr);

#endif  // DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_
