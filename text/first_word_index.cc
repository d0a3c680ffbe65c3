#include "text/first_word_index.h"

#include <cstddef>
#include <cstring>

#include "platform/ascii.h"
#include "platform/eight_bytes.h"
#include "platform/memory.h"
#include "text/description_list.h"
#include "text/word_spans.h"

namespace {

// Failing here is failing to grow the list, and is reported as such.
constexpr const char* kWhat = "description list";
constexpr int kItemBytes = decltype(DescriptionNode::Item)::capacity();

// Each key held has an entry, appended in list order to blocks that never
// move. A hash table with linear probing, never more than half full, finds
// the entries: each slot holds an entry's number (from 1; 0 marks a free
// slot) and the top 16 bits of its hash, so a probe reads the table alone
// until those bits agree. At four bytes a slot the table mostly stays in
// the cache; the entries are read only on such a match and when the table
// grows. At 65,535 keys the entries take 1 MiB and the table 512 KiB.
// An entry keeps where its key lies in its item, so that a match is
// compared without looking for the first word again.
struct Entry {
  DescriptionNode* node;
  uint32_t hash;
  uint16_t position;
  ItemKey key;
};
constexpr uint32_t kFirstSlots = 64;
constexpr uint32_t kBlockEntries = 256;  // 4 KiB
constexpr uint32_t kBlocks = 65536 / kBlockEntries;

uint32_t* g_slots = nullptr;
uint32_t g_mask = 0;  // the slot count less one; the count is a power of 2
Entry* g_blocks[kBlocks] = {};
uint32_t g_held = 0;  // entries, at most 65,535: one per item at most

Entry& EntryAt(uint32_t k) {
  return g_blocks[(k - 1) / kBlockEntries][(k - 1) % kBlockEntries];
}

uint32_t Check(uint32_t hash) { return hash >> 16; }

// A key upper-cased, in whole 8-byte words: an item's key is at most the
// item long.
constexpr int kKeyBuffer = (kItemBytes + 7) / 8 * 8;

// The `len` bytes at `key`, eight at a time, each word multiplied in; the
// top bits of a product depend on all of its word's bits, so they are
// folded down, and the result's low bits, which pick the slot, depend on
// every byte. The bytes behind the key in its last word are read but
// count as zero, so `key` must be readable to a whole word past its end.
uint32_t Hash(const uint8_t* key, int len) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t h = static_cast<uint64_t>(len) * kMultiplier;
  for (int i = 0; i < len; i += 8) {
    uint64_t word = LoadWord(key + i);
    if (len - i < 8) word &= LowBytes(len - i);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 32;
  }
  h *= kMultiplier;
  return static_cast<uint32_t>(h >> 32);
}

// The item's key upper-cased into `out`, eight bytes at a time; returns its
// length. What follows the key in its last word is upper-cased too, and
// left for the hash to pass over.
int UpperKey(const ShortString<kItemBytes>& item, ItemKey key,
             uint8_t (&out)[kKeyBuffer]) {
  for (int i = 0; i < key.length; i += 8) {
    const int at = key.start + i;
    uint64_t word;
    if (at + 8 <= kItemBytes) {
      word = LoadWord(item.data + at);
    } else {  // a word that would reach past the item's last byte
      uint8_t tail[8] = {};
      std::memcpy(tail, item.data + at, static_cast<size_t>(kItemBytes - at));
      word = LoadWord(tail);
    }
    StoreWord(out + i, AsciiUpperWord(word));
  }
  return key.length;
}

// Whether the held entry's key is the `len` bytes at `key` (upper-cased, or
// never equal).
bool HoldsKey(const Entry& e, const uint8_t* key, int len) {
  if (e.key.length != len) return false;
  const uint8_t* held = e.node->Item.data + e.key.start;
  for (int i = 0; i < len; ++i)
    if (AsciiUpper(held[i]) != key[i]) return false;
  return true;
}

// The number of the entry that holds `key`, or 0; `slot` is then the free
// slot where it would go.
uint32_t Find(const uint8_t* key, int len, uint32_t hash, uint32_t& slot) {
  for (slot = hash & g_mask; g_slots[slot] != 0; slot = (slot + 1) & g_mask) {
    const uint32_t k = g_slots[slot] & 0xFFFF;
    if (g_slots[slot] >> 16 == Check(hash) && EntryAt(k).hash == hash &&
        HoldsKey(EntryAt(k), key, len))
      return k;
  }
  return 0;
}

uint32_t FreeSlotFor(uint32_t hash) {
  uint32_t slot = hash & g_mask;
  while (g_slots[slot] != 0) slot = (slot + 1) & g_mask;
  return slot;
}

void NewTable(uint32_t slots) {
  void* p = AllocateZeroed(slots * sizeof(uint32_t), kWhat);
  g_slots = static_cast<uint32_t*>(p);
  g_mask = slots - 1;
}

// Doubles the table and enters every entry into it again.
void Grow() {
  const uint32_t slots = (g_mask + 1) * 2;
  Release(g_slots, kWhat);
  NewTable(slots);
  for (uint32_t k = 1; k <= g_held; ++k) {
    const uint32_t hash = EntryAt(k).hash;
    g_slots[FreeSlotFor(hash)] = Check(hash) << 16 | k;
  }
}

}  // namespace

ItemKey FirstWordOf(const ShortString<60>& item) {
  const WordStarts w = ScanWordStarts(item, 2);
  if (w.count == 0) return ItemKey{item.len, 0};
  // No word follows: the trailing spaces stay.
  const int end = w.count == 1 ? item.len : WordEndBefore(item.data, w, 0);
  return ItemKey{static_cast<uint8_t>(w.start[0]),
                 static_cast<uint8_t>(end - w.start[0])};
}

void FirstWordIndexInit() {
  NewTable(kFirstSlots);
  g_held = 0;
}

uint16_t FirstWordIndexAdd(DescriptionNode* node, uint16_t position,
                           ItemKey key) {
  uint8_t upper[kKeyBuffer];
  const int len = UpperKey(node->Item, key, upper);
  const uint32_t hash = Hash(upper, len);
  uint32_t slot = 0;
  // An earlier item has the key: it stays the one found.
  if (const uint32_t k = Find(upper, len, hash, slot); k != 0)
    return EntryAt(k).position;

  if ((g_held + 1) * 2 > g_mask + 1) {
    Grow();
    slot = FreeSlotFor(hash);
  }
  Entry*& block = g_blocks[g_held / kBlockEntries];
  if (!block)
    block = static_cast<Entry*>(Allocate(kBlockEntries * sizeof(Entry), kWhat));
  ++g_held;
  EntryAt(g_held) = Entry{node, hash, position, key};
  g_slots[slot] = Check(hash) << 16 | g_held;
  return position;
}

DescriptionNode* FirstWordIndexFind(const Str255& word, uint16_t& position) {
  if (!g_slots || word.len > kItemBytes) return nullptr;
  // The word's buffer holds 255 bytes, whole words past any key's end.
  uint32_t slot = 0;
  const uint32_t k = Find(word.data, word.len, Hash(word.data, word.len), slot);
  if (k == 0) return nullptr;
  position = EntryAt(k).position;
  return EntryAt(k).node;
}

void FirstWordIndexFree() {
  if (g_slots) Release(g_slots, kWhat);
  g_slots = nullptr;
  g_mask = 0;
  for (Entry*& block : g_blocks) {
    if (block) Release(block, kWhat);
    block = nullptr;
  }
  g_held = 0;
}
