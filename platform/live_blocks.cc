#include "platform/live_blocks.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Open addressing with linear probing; 0 marks a free slot, as no block
// lives at address 0. The capacity is 0 or a power of two.
uintptr_t* g_slots = nullptr;
size_t g_capacity = 0;
size_t g_count = 0;

constexpr size_t kFirstCapacity = 1024;

// Blocks lie 16 bytes apart at least, so the low bits say little; the
// multiply spreads the rest over the whole word and the top half is folded
// down into the bits the mask keeps.
size_t SlotOf(uintptr_t key, size_t capacity) {
  uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 32;
  return static_cast<size_t>(h) & (capacity - 1);
}

void Insert(uintptr_t* slots, size_t capacity, uintptr_t key) {
  size_t i = SlotOf(key, capacity);
  while (slots[i] != 0) i = (i + 1) & (capacity - 1);
  slots[i] = key;
}

bool Grow() {
  size_t capacity = g_capacity ? g_capacity * 2 : kFirstCapacity;
  auto* slots =
      static_cast<uintptr_t*>(std::calloc(capacity, sizeof(uintptr_t)));
  if (!slots) return false;
  for (size_t i = 0; i < g_capacity; ++i)
    if (g_slots[i] != 0) Insert(slots, capacity, g_slots[i]);
  std::free(g_slots);
  g_slots = slots;
  g_capacity = capacity;
  return true;
}

}  // namespace

bool LiveBlockAdd(void* p) {
  if ((g_count + 1) * 4 > g_capacity * 3 && !Grow()) return false;
  Insert(g_slots, g_capacity, reinterpret_cast<uintptr_t>(p));
  ++g_count;
  return true;
}

bool LiveBlockRemove(void* p) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  if (g_count == 0 || key == 0) return false;
  const size_t mask = g_capacity - 1;
  size_t hole = SlotOf(key, g_capacity);
  while (g_slots[hole] != key) {
    if (g_slots[hole] == 0) return false;
    hole = (hole + 1) & mask;
  }
  // Close the gap: every later key of the run whose home slot does not lie
  // between the hole and itself moves back into the hole, so no probe for
  // it can stop at a free slot early.
  for (size_t j = (hole + 1) & mask; g_slots[j] != 0; j = (j + 1) & mask) {
    size_t home = SlotOf(g_slots[j], g_capacity);
    bool stays = hole < j ? (hole < home && home <= j)
                          : (hole < home || home <= j);
    if (stays) continue;
    g_slots[hole] = g_slots[j];
    hole = j;
  }
  g_slots[hole] = 0;
  --g_count;
  return true;
}

size_t LiveBlockCount() { return g_count; }
