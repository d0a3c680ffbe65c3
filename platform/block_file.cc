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

size_t BlockRead(BlockFile& f, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < n) {
    size_t r = FileReadSome(f.handle, p + got, n - got, f.label);
    if (r == 0) break;
    got += r;
  }
  return got;
}

void BlockReadExact(BlockFile& f, void* buf, size_t n) {
  if (BlockRead(f, buf, n) != n) FatalError(kErrorShortRead, "read", f.label);
}

void BlockWriteExact(BlockFile& f, const void* buf, size_t n) {
  FileWriteAll(f.handle, buf, n, f.label);
}

void BlockSeek(BlockFile& f, int64_t offset) {
  FileSeek(f.handle, offset, f.label);
}

void BlockFlush(BlockFile& f) { FileFlush(f.handle, f.label); }

void BlockClose(BlockFile& f) {
  intptr_t handle = f.handle;
  f.handle = kNoFile;
  FileClose(handle, f.label);
}
