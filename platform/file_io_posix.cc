#include "platform/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/file_names_posix.h"
#include "platform/keyboard_break_posix.h"
#include "platform/write_all_posix.h"

namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// A full disk is error 101 wherever it shows.
int WriteErrorNumber(int err) {
  return (err < 0 || err == ENOSPC || err == EDQUOT) ? kErrorShortWrite : err;
}

// Opens an area file: O_NONBLOCK keeps a FIFO from blocking the open, and
// the type check then refuses it, and every other file that is not a
// regular one, before a byte is read. Reads and writes of a regular file
// then block as usual. The descriptor, or -errno.
int OpenRegularFile(std::string_view name, bool writable) {
  int fd = OpenExistingFile(name, (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK,
                            writable);
  if (fd < 0) return fd;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    err = EOPNOTSUPP;
  else if (int flags = fcntl(fd, F_GETFL);
           flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    err = errno;
  if (err) {
    close(fd);
    return -err;
  }
  return fd;
}

}  // namespace

int FileOpen(intptr_t& handle, std::string_view name, FileAccess access) {
  handle = kNoFile;
  int fd = access == FileAccess::kStream
               ? OpenExistingFile(name, O_RDONLY, false)
               : OpenRegularFile(name, access == FileAccess::kUpdate);
  if (fd < 0) return -fd;
  handle = fd;
  return 0;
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
  if (err != 0) FatalError(WriteErrorNumber(err), "write", label);
}

void FileWriteText(intptr_t handle, std::string_view text, const char* label) {
  FileWriteAll(handle, text.data(), text.size(), label);
}

void FileSeek(intptr_t handle, int64_t offset, const char* label) {
  if (lseek(Fd(handle), static_cast<off_t>(offset), SEEK_SET) < 0)
    FatalError(errno, "seek", label);
}

void FileFlush(intptr_t handle, const char* label) {
  while (fdatasync(Fd(handle)) != 0)
    if (errno != EINTR) FatalError(WriteErrorNumber(errno), "flush", label);
}

void FileClose(intptr_t handle, const char* label) {
  // On Linux the descriptor is gone even when close is interrupted.
  if (close(Fd(handle)) != 0 && errno != EINTR)
    FatalError(errno, "close", label);
}

intptr_t StandardOutputFile() { return STDOUT_FILENO; }
