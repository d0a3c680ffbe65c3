// The blocks Allocate has handed out and Release not yet taken back, so that
// a release of anything else, a block given back twice included, is caught
// before it reaches the heap.
//
// A bitmap of the address space kept apart from the blocks themselves:
// asking about a stray pointer never reads the memory it points at. One bit
// stands for each eight bytes of address space, in pieces of 1 KiB for each
// 64 KiB that holds a block, so the description list's 65,536 nodes cost
// some 100 KiB; adding and removing take a few steps each and never move
// what is already recorded. A piece is given back with its last block.
#ifndef DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_
#define DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_

#include <cstddef>

// Records p (not null, not live, on an eight-byte boundary, as every block
// of the system's allocator is). False when p is none of that, or when
// there is no memory left for recording it.
bool LiveBlockAdd(void* p);
// Forgets p; false when p is not live.
bool LiveBlockRemove(void* p);

#endif  // DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_
