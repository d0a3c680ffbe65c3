#include "platform/live_blocks.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Open addressing with linear probing; 0 marks a free slot, as no block
// lives at address 0. Until the first add there is no table at all.
uintptr_t* g_slots = nullptr;
int g_bits = 0;         // the capacity is 1 << g_bits
size_t g_capacity = 0;  // slots
size_t g_count = 0;     // live blocks

constexpr int kFirstBits = 10;

// Blocks lie at least 16 bytes apart, and the allocator hands them out
// mostly one after another: their addresses over 16 give neighbouring
// slots, so a run of allocations, the description list's nodes above all,
// fills the table in order instead of missing the cache at every step.
// Folding in the bits above the table's span keeps addresses a whole span
// apart from landing on one slot.
size_t SlotOf(uintptr_t key, int bits) {
  uintptr_t k = key >> 4;
  return static_cast<size_t>(k ^ (k >> bits)) & ((size_t{1} << bits) - 1);
}

void Insert(uintptr_t* slots, int bits, uintptr_t key) {
  const size_t mask = (size_t{1} << bits) - 1;
  size_t i = SlotOf(key, bits);
  while (slots[i] != 0) i = (i + 1) & mask;
  slots[i] = key;
}

bool Grow() {
  int bits = g_bits ? g_bits + 1 : kFirstBits;
  size_t capacity = size_t{1} << bits;
  auto* slots =
      static_cast<uintptr_t*>(std::calloc(capacity, sizeof(uintptr_t)));
  if (!slots) return false;
  for (size_t i = 0; i < g_capacity; ++i)
    if (g_slots[i] != 0) Insert(slots, bits, g_slots[i]);
  std::free(g_slots);
  g_slots = slots;
  g_bits = bits;
  g_capacity = capacity;
  return true;
}

}  // namespace

bool LiveBlockAdd(void* p) {
  if ((g_count + 1) * 4 > g_capacity * 3 && !Grow()) return false;
  Insert(g_slots, g_bits, reinterpret_cast<uintptr_t>(p));
  ++g_count;
  return true;
}

bool LiveBlockRemove(void* p) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  if (g_count == 0 || key == 0) return false;
  const size_t mask = g_capacity - 1;
  size_t hole = SlotOf(key, g_bits);
  while (g_slots[hole] != key) {
    if (g_slots[hole] == 0) return false;
    hole = (hole + 1) & mask;
  }
  // Close the gap: every later key of the run whose home slot does not lie
  // between the hole and itself moves back into the hole, so no probe for
  // it can stop at a free slot early.
  for (size_t j = (hole + 1) & mask; g_slots[j] != 0; j = (j + 1) & mask) {
    size_t home = SlotOf(g_slots[j], g_bits);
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
