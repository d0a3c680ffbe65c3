#include "platform/block_file.h"

#include "platform/fatal_error.h"
#include "platform/file_io.h"

int BlockOpen(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return FileOpen(f.handle, name, FileAccess::kUpdate);
}

int BlockOpenReadOnly(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return FileOpen(f.handle, name, FileAccess::kInspect);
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
                        size_t n) {
  // A negative offset is left to the write, which refuses it as a seek.
  const int64_t end = offset + static_cast<int64_t>(n);
  if (offset >= 0 &&
      (end > FileSize(f.handle, f.label) || end > FileSizeLimit()))
    FatalError(kErrorShortWrite, "write", f.label);
  FileWriteAllAt(f.handle, offset, buf, n, f.label);
}

void BlockFlush(BlockFile& f) { FileFlush(f.handle, f.label); }

void BlockClose(BlockFile& f) {
  intptr_t handle = f.handle;
  f.handle = kNoFile;
  FileClose(handle, f.label);
}
