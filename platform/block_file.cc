/*
 * Reads and writes byte ranges at explicit offsets of an open file, on top of the Sys calls.
 * Opening and locking hand their error code back to the caller; reads, record writes, the flush
 * and the close report theirs through FatalError or WriteFailed, with the label stored at opening.
 * Records are written over bytes the file already has, so a write never extends it, and
 * BlockEndWrites then flushes them.
 */
#include "platform/block_file.h"

#include <utility>

#include "platform/run.h"

namespace {

// All n bytes at `offset`; `stored` tells how many went down, also when a
// call failed.
int WriteAllAt(const BlockFile& f, int64_t offset, const void* buf, size_t n,
               size_t& stored) {
  const char* p = static_cast<const char*>(buf);
  for (stored = 0; stored < n;) {
    size_t put = 0;
    const int err =
        SysWriteAt(f.handle, offset + static_cast<int64_t>(stored),
                   p + stored, n - stored, put);
    stored += put;
    if (err != 0) return err;
  }
  return 0;
}

}  // namespace

int BlockOpen(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return SysOpen(f.handle, name, FileAccess::kUpdate);
}

int BlockOpenAlone(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  const int err = SysOpenAlone(f.handle, name);
  // Registered only once the open has succeeded; BlockClose takes the handle off again.
  if (err == 0) SetAloneFile(f.handle, label);
  return err;
}

int BlockOpenReadOnly(BlockFile& f, std::string_view name, const char* label) {
  f.label = label;
  return SysOpen(f.handle, name, FileAccess::kInspect);
}

int BlockHoldLock(BlockFile& f, bool exclusive) {
  return SysHoldLock(f.handle, exclusive);
}

bool BlockIsNamed(const BlockFile& f, std::string_view name) {
  return SysSameFile(f.handle, name);
}

size_t BlockReadUpTo(BlockFile& f, int64_t offset, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < n) {
    size_t r = 0;
    if (const int err = SysReadAt(f.handle, offset + static_cast<int64_t>(got),
                                  p + got, n - got, r))
      FatalError(err, offset < 0 ? "seek" : "read", f.label);
    // No error and no bytes means the end of the file; the caller gets the shorter count, and
    // without this the loop would not end.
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
                        size_t n, const ChangedBytes& old) {
  PollStop();
  // A negative offset is left to the write, which refuses it as a seek.
  if (offset >= 0) {
    const int64_t end = offset + static_cast<int64_t>(n);
    int64_t size = 0;
    if (const int err = SysSize(f.handle, size))
      FatalError(err, "size", f.label);
    // With 100 bytes in the file, 20 bytes at offset 90 would end at 110, so they are refused
    // before anything is written.
    if (end > size) FatalError(kErrorShortWrite, "size", f.label);
    if (end > SysSizeLimit()) FatalError(kErrorShortWrite, "limit", f.label);
  }
  size_t stored = 0;
  const int err = WriteAllAt(f, offset, buf, n, stored);
  if (err == 0) return;
  if (stored > 0) {
    // The old bytes go back over what the part stored changed of them,
    // which lies within the file and the limit; should that fail as well,
    // the record stays torn.
    if (stored > old.at) {
      // Only old bytes that were overwritten go back: with old.at 4 and old.n 8, 6 stored bytes
      // restore 2, and 20 restore all 8.
      const size_t back = stored - old.at < old.n ? stored - old.at : old.n;
      size_t put_back = 0;
      (void)WriteAllAt(f, offset + static_cast<int64_t>(old.at), old.bytes,
                       back, put_back);
    }
    FatalError(kErrorShortWrite, "write", f.label);
  }
  if (offset < 0) FatalError(err, "seek", f.label);
  WriteFailed(err, "write", f.label);
}

void BlockEndWrites(BlockFile& f, bool written) {
  PollStop();
  if (!SysAloneStillNamed()) FatalError(kErrorShortWrite, "name", f.label);
  if (written)
    if (const int err = SysFlush(f.handle)) WriteFailed(err, "flush", f.label);
}

void BlockClose(BlockFile& f) {
  // The handle leaves f first, so f no longer holds it even if the close fails.
  const intptr_t handle = std::exchange(f.handle, kNoFile);
  ForgetAloneFile(handle);
  if (const int err = SysClose(handle)) FatalError(err, "close", f.label);
}
