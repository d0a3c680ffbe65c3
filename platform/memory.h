// Dynamic memory, every block handed out recorded as live (live_blocks.h).
// How much room is left is the system's to say (MaxAvail, system.h).
#ifndef DO_ZOZE_PLATFORM_MEMORY_H_
#define DO_ZOZE_PLATFORM_MEMORY_H_

#include <cstddef>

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
