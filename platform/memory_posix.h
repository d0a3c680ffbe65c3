// How the Linux build works out the largest free block.
#ifndef DO_ZOZE_PLATFORM_MEMORY_POSIX_H_
#define DO_ZOZE_PLATFORM_MEMORY_POSIX_H_

#include <cstdint>

// What is left under an address-space limit of `limit` bytes when the
// process maps `mapped` bytes (-1: not known, so all of the limit), capped
// at 2,147,483,647 and never below 0. A fresh block comes in whole pages
// of `page_size` bytes, and the allocator's own words take three words of
// them, so the room is rounded down to pages less those words.
int32_t LargestFreeBlockUnder(int64_t limit, int64_t mapped,
                              int64_t page_size);

#endif  // DO_ZOZE_PLATFORM_MEMORY_POSIX_H_
