// Dynamic memory. Every block handed out is recorded as live until it is
// given back, so that a release of anything else, a block given back twice
// included, is caught before it reaches the heap. How much room is left is
// the system's to say (MaxAvail, system.h). Blocks of up to 128 bytes, of
// which the description list asks for one a line, come from larger pieces
// of the heap (memory.cc); every block lies on an eight-byte boundary.
//
// The record is a bitmap of the address space kept apart from the blocks
// themselves: asking about a stray pointer never reads the memory it points
// at. One bit stands for each eight bytes of address space, a bitmap of
// 1 KiB for each 64 KiB that holds a block, so the description list's
// 65,536 nodes cost some 100 KiB; adding and removing take a few steps each
// and never move what is already recorded. A bitmap is given back with its
// last block.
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

// The record itself, for the unit tests. LiveBlockAdd records p (not null,
// not live, on an eight-byte boundary, as every block of the system's
// allocator is): false when p is none of that, or when there is no memory
// left for recording it. LiveBlockRemove forgets p: false when p is not
// live.
bool LiveBlockAdd(void* p);
bool LiveBlockRemove(void* p);

#endif  // DO_ZOZE_PLATFORM_MEMORY_H_
