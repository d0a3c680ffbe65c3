#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/memory.h"

namespace {

struct Block {
  uint8_t* p;
  size_t n;
  uint8_t mark;
};

// Blocks of every size that comes from the pieces, and one beyond, asked
// for in a mixed order and given back in a random one, twice over, so that
// pieces are made, filled, emptied and made again: each block lies on an
// eight-byte boundary, holds all of its bytes apart from every other block,
// and keeps them until it is given back.
TEST(SmallBlocks, EachHoldsItsOwnBytesUntilItIsGivenBack) {
  std::mt19937 random(27);
  for (int round = 0; round < 2; ++round) {
    std::vector<Block> blocks;
    for (int i = 0; i < 6000; ++i) {
      const size_t n = i % 7 == 0 ? 1 + random() % 129 : 72;
      auto* p = static_cast<uint8_t*>(Allocate(n, "small block"));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << n;
      const auto mark = static_cast<uint8_t>(i);
      std::memset(p, mark, n);
      blocks.push_back({p, n, mark});
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (const Block& b : blocks) {
      ASSERT_EQ(std::count(b.p, b.p + b.n, b.mark), static_cast<long>(b.n));
      Release(b.p, "small block");
    }
  }
}

// Under AddressSanitizer a small block ends where its piece does, so that
// a write one byte beyond it is seen as at a block of the heap.
TEST(SmallBlocks, AnOverrunIsSeenUnderAddressSanitizer) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a build without AddressSanitizer does not look";
#else
  auto* volatile p = static_cast<uint8_t*>(Allocate(61, "small block"));
  EXPECT_DEATH(p[61] = 1, "heap-buffer-overflow");
  Release(p, "small block");
#endif
}

}  // namespace
