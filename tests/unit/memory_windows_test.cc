/*
 * Checks on fixed numbers that the Windows free-block size is the least of two 64-bit amounts and
 * a 32-bit cap, then that the live query stays between 0 and that cap.
 */
#include "platform/memory_windows.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory.h"

namespace {

constexpr int32_t kCap = 2147483647;
constexpr uint64_t kGiB = uint64_t{1} << 30;

TEST(LargestFreeBlock, TheLeastOfCommitAddressSpaceAndTheCap) {
  // The least must be found before narrowing: 4 GiB + 100 cut to 32 bits would give 100.
  struct Case {
    uint64_t page_file, address_space;
    int32_t want;
  } cases[] = {
      {64 * kGiB, 128 * 1024 * kGiB, kCap},
      {40000, 128 * 1024 * kGiB, 40000},
      {64 * kGiB, 51999, 51999},
      {uint64_t{kCap}, uint64_t{kCap} + 1, kCap},
      // Sizes whose low 32 bits alone would look small or negative.
      {4 * kGiB + 100, 8 * kGiB, kCap},
      {3 * kGiB, 5 * kGiB, kCap},
      {0, 64 * kGiB, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LargestFreeBlock(c.page_file, c.address_space), c.want)
        << c.page_file << " " << c.address_space;
}

TEST(MaxAvail, IsNeverNegative) {
  int32_t avail = MaxAvail();
  EXPECT_GE(avail, 0);
  EXPECT_LE(avail, kCap);
}

}  // namespace
