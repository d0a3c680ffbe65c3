#include "text/first_word_index.h"

#include <cassert>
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

// Holding only the words wanted: each key at most a tag's 20 bytes, in
// three words upper-cased with zeros behind it, so that a key is compared
// in three steps and hashed without a pass over its bytes. The table holds
// an entry's number (from 1; 0 marks a free slot) and the top 16 bits of
// its hash, and is kept at most a quarter full, so that the probe for an
// item that no tag wants, which most items are, mostly ends at its first
// slot. An entry's node is null until an item brings its key.
constexpr int kWantedMost = ShortString<20>::capacity();
struct WantedKey {
  uint64_t word[3];
  uint8_t len;
};
struct Wanted {
  WantedKey key;
  uint16_t position;
  DescriptionNode* node;
};
Wanted* g_wanted = nullptr;  // null while every key is held
uint32_t* g_wanted_slots = nullptr;
uint32_t g_wanted_mask = 0;
uint32_t g_wanted_count = 0;
uint32_t g_wanted_room = 0;  // the `most` that FirstWordIndexOnly was given
uint32_t g_wanted_next = 0;  // the entry after the one found last

// Which bytes of its three words a key of each length keeps.
struct WantedMasks {
  uint64_t of[kWantedMost + 1][3];
  constexpr WantedMasks() : of() {
    for (int len = 0; len <= kWantedMost; ++len)
      for (int j = 0; j < 3; ++j) {
        const int n = len - 8 * j;
        of[len][j] = n <= 0 ? 0 : n >= 8 ? ~uint64_t{0} : LowBytes(n);
      }
  }
};
constexpr WantedMasks kWantedMasks;

// The key of the `len` bytes at `data` (len at most kWantedMost), all 24
// of its bytes readable, upper-cased unless it is a word to find, which
// comes upper-cased: three loads, whatever the length.
WantedKey WantedKeyOf(const uint8_t* data, int len, bool upper) {
  const uint64_t* mask = kWantedMasks.of[len];
  uint64_t w[3] = {LoadWord(data) & mask[0], LoadWord(data + 8) & mask[1],
                   LoadWord(data + 16) & mask[2]};
  if (upper)
    for (uint64_t& word : w) word = AsciiUpperWord(word);
  return WantedKey{{w[0], w[1], w[2]}, static_cast<uint8_t>(len)};
}

// The same where fewer than 24 bytes from `data` may be read (a tag's 20,
// an item's last few): copied first.
WantedKey WantedKeyOfFew(const uint8_t* data, int len, bool upper) {
  uint8_t copy[24] = {};
  std::memcpy(copy, data, static_cast<size_t>(len));
  return WantedKeyOf(copy, len, upper);
}

uint32_t WantedHash(const WantedKey& k) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t h = (k.word[0] ^ k.len * kMultiplier) * kMultiplier;
  h = (h ^ h >> 32 ^ k.word[1]) * kMultiplier;
  h = (h ^ h >> 32 ^ k.word[2]) * kMultiplier;
  return static_cast<uint32_t>(h >> 32);
}

bool SameKey(const WantedKey& a, const WantedKey& b) {
  return a.len == b.len && a.word[0] == b.word[0] && a.word[1] == b.word[1] &&
         a.word[2] == b.word[2];
}

// The number of the wanted entry with key `k`, or 0; `slot` is then the
// free slot where it would go.
uint32_t FindWanted(const WantedKey& k, uint32_t hash, uint32_t& slot) {
  for (slot = hash & g_wanted_mask; g_wanted_slots[slot] != 0;
       slot = (slot + 1) & g_wanted_mask) {
    const uint32_t held = g_wanted_slots[slot];
    if (held >> 16 != Check(hash)) continue;
    if (SameKey(g_wanted[(held & 0xFFFF) - 1].key, k)) return held & 0xFFFF;
  }
  return 0;
}

uint16_t AddWanted(DescriptionNode* node, uint16_t position, ItemKey key) {
  if (key.length > kWantedMost) return 0;
  const uint8_t* data = node->Item.data + key.start;
  const WantedKey k = key.start + 24 <= kItemBytes
                          ? WantedKeyOf(data, key.length, true)
                          : WantedKeyOfFew(data, key.length, true);
  uint32_t slot = 0;
  const uint32_t found = FindWanted(k, WantedHash(k), slot);
  if (found == 0) return 0;
  Wanted& e = g_wanted[found - 1];
  // The first item with the key is the one found; a later one changes
  // nothing.
  if (!e.node) {
    e.node = node;
    e.position = position;
  }
  return e.position;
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

void FirstWordIndexOnly(uint16_t most) {
  uint32_t slots = 16;
  while (slots < 4u * most) slots *= 2;
  g_wanted_slots =
      static_cast<uint32_t*>(AllocateZeroed(slots * sizeof(uint32_t), kWhat));
  g_wanted_mask = slots - 1;
  g_wanted =
      static_cast<Wanted*>(Allocate((most ? most : 1) * sizeof(Wanted), kWhat));
  g_wanted_count = 0;
  g_wanted_room = most;
}

void FirstWordIndexWant(const ShortString<20>& tag) {
  const WantedKey k = WantedKeyOfFew(tag.data, tag.len, true);
  const uint32_t hash = WantedHash(k);
  uint32_t slot = 0;
  if (FindWanted(k, hash, slot) != 0) return;  // wanted already
  assert(g_wanted_count < g_wanted_room);
  g_wanted[g_wanted_count++] = Wanted{k, 0, nullptr};
  g_wanted_slots[slot] = Check(hash) << 16 | g_wanted_count;
}

uint16_t FirstWordIndexAdd(DescriptionNode* node, uint16_t position,
                           ItemKey key) {
  if (g_wanted) return AddWanted(node, position, key);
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

DescriptionNode* FirstWordIndexFind(const uint8_t* word, int len,
                                    uint16_t& position) {
  if (g_wanted) {
    if (len > kWantedMost) return nullptr;
    const WantedKey k = len + 8 >= 24 ? WantedKeyOf(word, len, false)
                                      : WantedKeyOfFew(word, len, false);
    // The pass asks for the tags in the order they were wanted: the one
    // after the last found is looked at before the table.
    uint32_t found = g_wanted_next;
    if (found == 0 || found > g_wanted_count ||
        !SameKey(g_wanted[found - 1].key, k)) {
      uint32_t slot = 0;
      found = FindWanted(k, WantedHash(k), slot);
    }
    g_wanted_next = found + 1;
    if (found == 0 || !g_wanted[found - 1].node) return nullptr;
    position = g_wanted[found - 1].position;
    return g_wanted[found - 1].node;
  }
  if (!g_slots || len > kItemBytes) return nullptr;
  uint32_t slot = 0;
  const uint32_t k = Find(word, len, Hash(word, len), slot);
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
  if (g_wanted) {
    Release(g_wanted_slots, kWhat);
    Release(g_wanted, kWhat);
  }
  g_wanted = nullptr;
  g_wanted_slots = nullptr;
  g_wanted_mask = 0;
  g_wanted_count = 0;
  g_wanted_room = 0;
  g_wanted_next = 0;
}
