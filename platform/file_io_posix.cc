#include "platform/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/file_io_system.h"
#include "platform/file_lease_posix.h"
#include "platform/file_names_posix.h"
#include "platform/keyboard_break.h"
#include "platform/keyboard_break_posix.h"
#include "platform/start_system.h"
#include "platform/write_all_posix.h"

namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// The file-size limit as it stood at the start (FileStart).
int64_t g_size_limit = INT64_MAX;

// The descriptor that holds the advisory lock (FileHoldLock), -1 for none.
int g_lock_fd = -1;

int SyncData(intptr_t handle) {
  return fdatasync(Fd(handle)) == 0 ? 0 : errno;
}

FlushCall g_flush = SyncData;

// Whether an open that failed with `fd` (-errno) was only cut short by a
// signal that is neither a break nor the lease's (the tool's own timer, a
// stray SIGURG), as an open of a FIFO that waits for its writer can be: it
// is made again. After a break or a lost lease the open gives up, and its
// caller ends the run for that.
bool OpenToRetry(int fd) {
  return fd == -EINTR && !BreakRaised() && !LeaseLost();
}

// A full disk is error 101 wherever it shows, and so is a file-size limit
// (SIGXFSZ is ignored, so a write that meets it fails with EFBIG).
int WriteErrorNumber(int err) {
  return (err < 0 || err == ENOSPC || err == EDQUOT || err == EFBIG)
             ? kErrorShortWrite
             : err;
}

// A negative offset is no position in the file: a failed seek, with the
// EINVAL that lseek gives it.
void RefuseNegativeOffset(int64_t offset, const char* label) {
  if (offset < 0) FatalError(EINVAL, "seek", label);
}

// Opens an area file: O_NONBLOCK keeps a FIFO from blocking the open, and
// the kind check then refuses it, and every other file that is not a
// regular one, before a byte is read. Reads and writes of a regular file
// then block as usual. The descriptor, or -errno.
int OpenRegularFile(std::string_view name, bool writable,
                    std::string* opened = nullptr) {
  int fd = OpenExistingFile(
      name, (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK,
      writable ? FileKind::kWritableRegular : FileKind::kRegular, opened);
  if (fd < 0) return fd;
  if (int flags = fcntl(fd, F_GETFL);
      flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    close(fd);
    return -err;
  }
  return fd;
}

// Opens the list. It may be AREAFILE.KV itself (the same name, a link): an
// open of that file would break the tool's own lease on it, so it is read
// through a duplicate of the lease's descriptor, from its start. The two
// share the file's position, which the list's reads alone use: the records
// are read and written at offsets, and the size that moves it is asked
// before record writes only, once the list has been read to its end.
int OpenStream(std::string_view name) {
  const int held = LeaseFileDescriptor();
  if (held < 0 || !FileIsNamed(held, name))
    return OpenExistingFile(name, O_RDONLY, FileKind::kAnyReadable);
  const int fd = fcntl(held, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -errno;
  if (lseek(fd, 0, SEEK_SET) < 0) {
    const int err = errno;
    close(fd);
    return -err;
  }
  return fd;
}

}  // namespace

bool FileIsNamed(intptr_t handle, std::string_view name) {
  // An O_PATH descriptor opens nothing, so it breaks no lease.
  const int fd = OpenMappedName(name, O_PATH, FileUse::kRead);
  if (fd < 0) return false;
  struct stat named, held;
  const bool same = fstat(fd, &named) == 0 && fstat(Fd(handle), &held) == 0 &&
                    named.st_dev == held.st_dev && named.st_ino == held.st_ino;
  close(fd);
  return same;
}

int FileOpen(intptr_t& handle, std::string_view name, FileAccess access) {
  handle = kNoFile;
  int fd;
  do {
    fd = access == FileAccess::kStream
             ? OpenStream(name)
             : OpenRegularFile(name, access == FileAccess::kUpdate);
  } while (OpenToRetry(fd));
  if (fd < 0) return -fd;
  handle = fd;
  return 0;
}

int FileOpenAlone(intptr_t& handle, std::string_view name, const char* label) {
  handle = kNoFile;
  std::string opened;
  int fd;
  do {
    fd = OpenRegularFile(name, true, &opened);
  } while (OpenToRetry(fd));
  if (fd < 0) return -fd;
  // EACCES (not the owner), EINVAL and ENOLCK (no leases on this file
  // system) leave the run to go on without a lease.
  int err = TakeWriteLease(fd, opened, label);
  if (err == EAGAIN || err == EBUSY) {
    ForgetLeaseFile(fd);
    close(fd);
    return kFileInUse;
  }
  handle = fd;
  return 0;
}

bool FileAloneLost() { return LeaseLost(); }

void FileEndAloneLost() { EndForLostLease(); }

bool FileAloneStillNamed() { return LeaseFileStillNamed(); }

int FileHoldLock(intptr_t handle, bool exclusive) {
  // The lock belongs to the open file, which the duplicate keeps open after
  // `handle` is closed; it is let go of as the process ends.
  const int fd = fcntl(Fd(handle), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return 0;
  int err = 0;
  while (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    err = errno;
    if (err != EINTR) break;
  }
  if (err == 0) {
    g_lock_fd = fd;
    return 0;
  }
  close(fd);
  // ENOLCK, EOPNOTSUPP and the like: no lock on this file system, and the
  // run goes on without one.
  return err == EWOULDBLOCK ? kFileInUse : 0;
}

size_t FileReadSome(intptr_t handle, void* buf, size_t n, const char* label) {
  for (;;) {
    ssize_t r = BreakableRead(Fd(handle), buf, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) FatalError(errno, "read", label);
    PollBreak();
  }
}

void FileWriteAll(intptr_t handle, const void* buf, size_t n,
                  const char* label) {
  int err = WriteAll(Fd(handle), buf, n);
  if (err == EINTR) {  // ended by the break or the lost lease while it waited
    PollBreak();
    if (LeaseLost()) EndForLostLease();
  }
  if (err != 0) FatalError(WriteErrorNumber(err), "write", label);
}

bool FileTryWriteAll(intptr_t handle, const void* buf, size_t n) {
  return WriteAll(Fd(handle), buf, n) == 0;
}

void FileWriteText(intptr_t handle, std::string_view text, const char* label) {
  FileWriteAll(handle, text.data(), text.size(), label);
}

size_t FileReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
                  const char* label) {
  RefuseNegativeOffset(offset, label);
  for (;;) {
    ssize_t r = pread(Fd(handle), buf, n, static_cast<off_t>(offset));
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) FatalError(errno, "read", label);
  }
}

int FileWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
                size_t& stored, const char* label) {
  RefuseNegativeOffset(offset, label);
  int err = WriteAllAt(Fd(handle), offset, buf, n, &stored);
  return err == 0 ? 0 : WriteErrorNumber(err);
}

int64_t FileSize(intptr_t handle, const char* label) {
  // The same i_size as fstat's st_size, for a fraction of its cost: it is
  // asked before every record write.
  off_t end = lseek(Fd(handle), 0, SEEK_END);
  if (end < 0) FatalError(errno, "size", label);
  return static_cast<int64_t>(end);
}

void FileStart() {
  // Once, not before each record write, where a run with many rewrites
  // spent a good part of its time on it. A limit another process lowers
  // later (prlimit) is met by the kernel: a short write or EFBIG, and the
  // part stored put back.
  struct rlimit rl;
  g_size_limit = getrlimit(RLIMIT_FSIZE, &rl) != 0 ||
                         rl.rlim_cur == RLIM_INFINITY ||
                         rl.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                     ? INT64_MAX
                     : static_cast<int64_t>(rl.rlim_cur);
}

int64_t FileSizeLimit() { return g_size_limit; }

FlushCall SetFlushCall(FlushCall call) { return std::exchange(g_flush, call); }

void FileFlush(intptr_t handle, const char* label) {
  for (;;) {
    const int err = g_flush(handle);
    if (err == 0) return;
    if (err != EINTR) FatalError(WriteErrorNumber(err), "flush", label);
  }
}

void FileClose(intptr_t handle, const char* label) {
  ForgetLeaseFile(Fd(handle));
  // On Linux the descriptor is gone even when close is interrupted.
  if (close(Fd(handle)) != 0 && errno != EINTR)
    FatalError(errno, "close", label);
}

intptr_t StandardOutputFile() { return STDOUT_FILENO; }
intptr_t StandardErrorFile() { return STDERR_FILENO; }
