#include "platform/block_file.h"

#include "platform/fatal_error.h"
#include "platform/file_io.h"

int BlockOpen(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return FileOpen(f.handle, name, FileAccess::kUpdate);
}

int BlockOpenAlone(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return FileOpenAlone(f.handle, name, label);
}

int BlockOpenReadOnly(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return FileOpen(f.handle, name, FileAccess::kInspect);
}

int BlockHoldLock(BlockFile& f, bool exclusive) {
  return FileHoldLock(f.handle, exclusive) == kFileInUse ? kBlockInUse : 0;
}

bool BlockIsNamed(const BlockFile& f, std::string_view name) {
  return FileIsNamed(f.handle, name);
}

size_t BlockReadUpTo(BlockFile& f, int64_t offset, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < n) {
    size_t r = FileReadAt(f.handle, offset + static_cast<int64_t>(got), p + got,
                          n - got, f.label);
    if (r == 0) break;
    got += r;
  }
  return got;
}

void BlockReadAt(BlockFile& f, int64_t offset, void* buf, size_t n) {
  if (BlockReadUpTo(f, offset, buf, n) != n)
    FatalError(kErrorShortRead, "read", f.label);
}

void BlockWriteRecordAt(BlockFile& f, int64_t offset, const void* buf,
                        const void* old, size_t n) {
  if (FileAloneLost()) FileEndAloneLost();
  // A negative offset is left to the write, which refuses it as a seek.
  const int64_t end = offset + static_cast<int64_t>(n);
  if (offset >= 0 && end > FileSize(f.handle, f.label))
    FatalError(kErrorShortWrite, "size", f.label);
  if (offset >= 0 && end > FileSizeLimit())
    FatalError(kErrorShortWrite, "limit", f.label);
  size_t stored = 0;
  const int err = FileWriteAt(f.handle, offset, buf, n, stored, f.label);
  if (err == 0) return;
  if (stored > 0) {
    // The old bytes go back over the part stored, which lies within the
    // file and the limit; should that fail as well, the record stays torn.
    size_t put_back = 0;
    (void)FileWriteAt(f.handle, offset, old, stored, put_back, f.label);
    FatalError(kErrorShortWrite, "write", f.label);
  }
  FatalError(err, "write", f.label);
}

void BlockEndWrites(BlockFile& f, bool written) {
  if (FileAloneLost()) FileEndAloneLost();
  if (!FileAloneStillNamed()) FatalError(kErrorShortWrite, "name", f.label);
  if (written) FileFlush(f.handle, f.label);
}

void BlockClose(BlockFile& f) {
  intptr_t handle = f.handle;
  f.handle = kNoFile;
  FileClose(handle, f.label);
}
