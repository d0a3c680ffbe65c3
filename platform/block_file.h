// Block files: the two area files, opened for reading and writing, with
// positions and counts in bytes. Every read and write goes to the offset
// given with it; a block file has no position of its own.
//
// Every call but the opens, BlockHoldLock and BlockIsNamed ends the run
// through the error report when it fails: a fixed-size read that gets fewer
// bytes is error 100, a write that puts down fewer bytes or meets a full
// disk or a file-size limit is error 101, a negative offset is refused as a
// seek, anything else is the system's error number. The opens give 0 or the
// system's error code, and leave a file that failed closed for another try;
// BlockHoldLock gives 0 or kInUse, and BlockIsNamed true or false.
#ifndef DO_ZOZE_PLATFORM_BLOCK_FILE_H_
#define DO_ZOZE_PLATFORM_BLOCK_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system.h"

struct BlockFile {
  intptr_t handle = kNoFile;  // the system's
  const char* label = "";     // names the file in error reports
};

// Opens an existing regular file (or a link to one) for reading and writing
// (SysOpen's kUpdate): never a directory, a FIFO, a device or a socket, nor
// a file marked read-only, for any user, as under DOS.
int BlockOpen(BlockFile& f, std::string_view name, const char* label);
// BlockOpen, and the file is then the tool's alone until it is closed
// (SysOpenAlone): another program that opens or shortens it meanwhile
// makes the run stop (PollStop, run.h) with what was written flushed,
// error 101 at "lease". kInUse when another program has it open.
int BlockOpenAlone(BlockFile& f, std::string_view name, const char* label);
// For reading only, read-only files included (SysOpen's kInspect), for
// looking at the area files without any chance of changing them.
int BlockOpenReadOnly(BlockFile& f, std::string_view name, const char* label);
// Holds an advisory lock on the open file until the process ends, closed
// or not (SysHoldLock): exclusive, or shared. 0, also where the system
// gives no such lock; kInUse when another program's lock keeps it out.
int BlockHoldLock(BlockFile& f, bool exclusive);

// Whether `name` leads to the file `f` holds, by another name or a link
// (SysSameFile), looked at without opening it.
bool BlockIsNamed(const BlockFile& f, std::string_view name);

// Reads up to n bytes at `offset`; the count read (short only at the end of
// the file).
size_t BlockReadUpTo(BlockFile& f, int64_t offset, void* buf, size_t n);
// Reads exactly n bytes at `offset` (error 100).
void BlockReadAt(BlockFile& f, int64_t offset, void* buf, size_t n);
// What a record write changes: the `n` bytes from byte `at` of the record
// on, `bytes` as the file holds them. The record's other bytes are the
// file's already.
struct ChangedBytes {
  size_t at;
  const void* bytes;
  size_t n;
};
// Writes a record of n bytes, `buf`, over the record the file holds at
// `offset`, which differs from it in `old` alone: checks, then a
// positional write. Just before it the stop is looked at (PollStop: a lost
// lease ends the run at "lease", what was written flushed first), the file
// must still hold all n bytes (another program may have made it shorter
// since the record was read; else 101 at "size"), and the record's end
// must lie within the file-size limit read at the start (else 101 at
// "limit"); each with nothing written, so the file is never made longer. A
// write that stores only part of the record (a limit lowered meanwhile, a
// full disk) is followed by a write of the old bytes over what it changed
// of them, then error 101 at "write".
void BlockWriteRecordAt(BlockFile& f, int64_t offset, const void* buf,
                        size_t n, const ChangedBytes& old);
// Ends the writes: the stop looked at (a lost lease as above), then error
// 101 at "name" when the name of the file opened alone now leads to
// another file (another program renamed a new one over it); then, when
// `written`, puts everything written down on the storage (101 at "flush"
// for a full disk).
void BlockEndWrites(BlockFile& f, bool written);
void BlockClose(BlockFile& f);

#endif  // DO_ZOZE_PLATFORM_BLOCK_FILE_H_
