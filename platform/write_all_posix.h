// write(2) or pwrite(2) until every byte is down, retrying on EINTR and
// partial writes. A write that a lost lease on the area file interrupts
// (platform/file_lease_posix.h) is not retried: it fails with EINTR, so
// that a console write that waits cannot keep the tool from ending.
#ifndef DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_
#define DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_

#include <cstddef>
#include <cstdint>

// 0 when all n bytes were written; otherwise the errno of the failing call,
// or -1 when write(2) put down nothing without an error. A keyboard break
// ends it: once the flag is up it fails with EINTR, before its first write
// or in one that waits (a full pipe, a stopped terminal), with part of the
// bytes down or none.
int WriteAll(int fd, const void* buf, size_t n);

// The same with pwrite(2), from byte `offset` of the file on; `stored`,
// when given, gets how many bytes went down, also when a call failed. A
// break never cuts it: a record being written is finished first.
int WriteAllAt(int fd, int64_t offset, const void* buf, size_t n,
               size_t* stored = nullptr);

// One write(2) of what can go now, for the last words of a broken run (its
// "^C" line, the colours put back): after a break, where it would wait it
// gives up within milliseconds (KeepInterruptingWaits). True when all n
// bytes went.
bool WriteWithoutWaiting(int fd, const void* buf, size_t n);

#endif  // DO_ZOZE_PLATFORM_WRITE_ALL_POSIX_H_
