#include "platform/block_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fatal_error.h"
#include "platform/file_names.h"
#include "platform/write_all.h"

int BlockOpen(BlockFile& f, std::string_view name, const char* label) {
  f.fd = -1;
  f.label = label;
  int fd = OpenExistingFile(name, O_RDWR, true);
  if (fd < 0) return -fd;
  f.fd = fd;
  return 0;
}

size_t BlockRead(BlockFile& f, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(f.fd, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      FatalError(errno, "read", f.label);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

void BlockReadExact(BlockFile& f, void* buf, size_t n) {
  if (BlockRead(f, buf, n) != n) FatalError(kErrorShortRead, "read", f.label);
}

void BlockWriteExact(BlockFile& f, const void* buf, size_t n) {
  int err = WriteAll(f.fd, buf, n);
  if (err == 0) return;
  if (err < 0 || err == ENOSPC || err == EDQUOT) err = kErrorShortWrite;
  FatalError(err, "write", f.label);
}

void BlockSeek(BlockFile& f, int64_t offset) {
  if (lseek(f.fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    FatalError(errno, "seek", f.label);
}

void BlockClose(BlockFile& f) {
  int fd = f.fd;
  f.fd = -1;
  // On Linux the descriptor is gone even when close is interrupted.
  if (close(fd) != 0 && errno != EINTR) FatalError(errno, "close", f.label);
}
