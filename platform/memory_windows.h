// How the Windows build works out the largest free block.
#ifndef DO_ZOZE_PLATFORM_MEMORY_WINDOWS_H_
#define DO_ZOZE_PLATFORM_MEMORY_WINDOWS_H_

#include <cstdint>

// The least of 2,147,483,647, the commit still available (page file and
// memory) and the address space still free, as GlobalMemoryStatusEx
// reports them.
int32_t LargestFreeBlock(uint64_t avail_page_file, uint64_t avail_virtual);

#endif  // DO_ZOZE_PLATFORM_MEMORY_WINDOWS_H_
