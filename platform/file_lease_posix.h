// The write lease that keeps AREAFILE.KV the tool's alone while it writes.
//
// The manager takes no lock, so nothing it would honour keeps it out; the
// kernel can. While the lease is held, another process that opens or
// truncates the file waits, and the kernel tells the tool with a signal. The
// tool then writes no further record: the next record write, the end of the
// writes, or a wait in a console write or a read ends the run with error
// 101, and the waiting program goes on once the tool has ended.
#ifndef DO_ZOZE_PLATFORM_FILE_LEASE_POSIX_H_
#define DO_ZOZE_PLATFORM_FILE_LEASE_POSIX_H_

#include <signal.h>

#include <string>

// The signal the kernel sends when another process asks for the file. It is
// SIGIO itself, with a handler: a real-time signal would fall back to SIGIO
// when the signal queue is full, whose default action ends the process.
constexpr int kLeaseSignal = SIGIO;

// Holds `fd`, opened by `path` (the name actually opened), for the rest of
// the run: installs the signal's handler, names the signal with F_SETSIG,
// then takes the lease (F_SETLEASE F_WRLCK). 0 with the lease held; EAGAIN
// or EBUSY when another process has the file open; another errno when no
// lease is to be had (neither root nor the owner, a file system without
// leases): the run goes on without one. The name and the file are kept
// either way, for LeaseFileStillNamed.
int TakeWriteLease(int fd, const std::string& path, const char* label);

// Whether the kernel has asked for the file back since.
bool LeaseLost();

// Ends the run for a lost lease: what was written is flushed, then error
// 101 at "lease" of the file.
[[noreturn]] void EndForLostLease();

// Whether the name the file was opened by still leads to it (the same
// device and inode): another program may have written a new file and
// renamed it over the old. True when no file is held.
bool LeaseFileStillNamed();

// The descriptor of the file held since TakeWriteLease, lease or not, or -1.
int LeaseFileDescriptor();

// Forgets the file, which is about to be closed (the close ends the lease).
void ForgetLeaseFile(int fd);

#endif  // DO_ZOZE_PLATFORM_FILE_LEASE_POSIX_H_
