#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"

namespace {

// Blocks of every size the index asks for, from memory the heap has handed
// out and taken back dirty: each comes zero, and is a live block that
// Release takes.
TEST(AllocateZeroed, ZeroEvenWhereTheHeapReusesDirtyMemory) {
  for (size_t n : {size_t{1}, size_t{256}, size_t{4096}, size_t{1} << 18}) {
    void* dirty = Allocate(n, "dirty");
    std::memset(dirty, 0xA5, n);
    Release(dirty, "dirty");
    auto* p = static_cast<uint8_t*>(AllocateZeroed(n, "zeroed"));
    const std::vector<uint8_t> zero(n, 0);
    EXPECT_EQ(std::memcmp(p, zero.data(), n), 0) << n;
    Release(p, "zeroed");
  }
}

}  // namespace
