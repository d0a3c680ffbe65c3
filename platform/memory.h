// Dynamic memory.
//
// Allocate and Release are the same on every system (memory.cc); each
// system provides MaxAvail (memory_posix.cc, memory_windows.cc).
#ifndef DO_ZOZE_PLATFORM_MEMORY_H_
#define DO_ZOZE_PLATFORM_MEMORY_H_

#include <cstddef>
#include <cstdint>

// The largest block the process can still get, capped at 2,147,483,647. Under
// a finite address-space limit (ulimit -v, prlimit --as) it is what is left
// under that limit, so a real shortage can be seen before allocating.
int32_t MaxAvail();

// n bytes, or the run ends with error 203. `what` names the block in the
// error report.
void* Allocate(size_t n, const char* what);
// The same, the n bytes zero. Memory fresh from the system is zero already
// and is not cleared again.
void* AllocateZeroed(size_t n, const char* what);

// Gives back a block from Allocate. Error 204 for anything else: a null
// pointer, an address that Allocate never handed out (one inside a block
// too), a block already given back.
void Release(void* p, const char* what);

#endif  // DO_ZOZE_PLATFORM_MEMORY_H_
