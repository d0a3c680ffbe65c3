// The blocks Allocate has handed out and Release not yet taken back, so that
// a release of anything else, a block given back twice included, is caught
// before it reaches the heap.
//
// A set of addresses kept apart from the blocks themselves: asking about a
// stray pointer never reads the memory it points at. One word a block, the
// table at most three quarters full, so the description list's 65,536 nodes
// cost 1 MiB; adding and removing take a few probes each.
#ifndef DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_
#define DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_

#include <cstddef>

// Records p (not null, not live). False when the table has no room and
// cannot get more.
bool LiveBlockAdd(void* p);
// Forgets p; false when p is not live.
bool LiveBlockRemove(void* p);
size_t LiveBlockCount();

#endif  // DO_ZOZE_PLATFORM_LIVE_BLOCKS_H_
