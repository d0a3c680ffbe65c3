#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The record on its own, with far more addresses than the tool ever holds,
// spread over spans far apart (4 GiB where addresses have 64 bits, 256 MiB
// where they have 32), and removals in random order: each address is live
// from its add to its remove and at no other time.
TEST(LiveBlocks, EachAddressIsLiveFromItsAddToItsRemove) {
  constexpr uintptr_t kSpan = static_cast<uintptr_t>(
      uint64_t{1} << (sizeof(uintptr_t) > 4 ? 32 : 28));
  std::mt19937_64 random(2024);
  std::vector<uintptr_t> keys;
  for (uintptr_t k = 1; keys.size() < 200000; ++k)
    keys.push_back(k * 16 + static_cast<uintptr_t>(random() % 4) * kSpan);
  auto ptr = [](uintptr_t k) { return reinterpret_cast<void*>(k); };
  for (uintptr_t k : keys) ASSERT_TRUE(LiveBlockAdd(ptr(k)));

  std::shuffle(keys.begin(), keys.end(), random);
  const size_t half = keys.size() / 2;
  for (size_t i = 0; i < half; ++i) {
    ASSERT_TRUE(LiveBlockRemove(ptr(keys[i]))) << i;
    ASSERT_FALSE(LiveBlockRemove(ptr(keys[i]))) << i;
  }
  EXPECT_FALSE(LiveBlockRemove(ptr(8)));  // never added
  EXPECT_FALSE(LiveBlockRemove(nullptr));
  for (size_t i = half; i < keys.size(); ++i)
    ASSERT_TRUE(LiveBlockRemove(ptr(keys[i]))) << i;
  for (uintptr_t k : keys) ASSERT_FALSE(LiveBlockRemove(ptr(k)));
}

}  // namespace
