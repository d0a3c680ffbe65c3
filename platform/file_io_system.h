// The one call under FileFlush (file_io_<system>.cc), platform/'s own: no
// file system here fails a flush on demand, so the unit tests put a call
// that fails in its place. Nothing above platform/ uses it.
#ifndef DO_ZOZE_PLATFORM_FILE_IO_SYSTEM_H_
#define DO_ZOZE_PLATFORM_FILE_IO_SYSTEM_H_

#include <cstdint>

// Puts what was written to `handle` down on the storage: 0, or the system's
// error code (fdatasync's errno, EINTR included; FlushFileBuffers' error).
using FlushCall = int (*)(intptr_t handle);

// Makes `call` the one FileFlush uses from now on; returns the one before.
FlushCall SetFlushCall(FlushCall call);

#endif  // DO_ZOZE_PLATFORM_FILE_IO_SYSTEM_H_
