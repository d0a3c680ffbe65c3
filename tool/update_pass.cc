#include "tool/update_pass.h"

#include <cstring>

#include "platform/block_file.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/run_state.h"

uint16_t ChangedCount = 0;

namespace {

constexpr uint8_t kSpace = ' ';

uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

constexpr uint64_t kCaseBits = 0x2020202020202020ull;
constexpr int kItemBytes = decltype(DescriptionNode::Item)::capacity();

// The tag as every item is compared with it: upper-cased, and its first
// bytes with the case bit set, for a first test of eight bytes at once.
// Bytes that upper-case alike agree once that bit is set, so the quick test
// never rejects a match.
struct TagKey {
  Str255 upper;
  uint64_t folded;  // the first min(length, 8) bytes of `upper`, case bit set
  uint64_t mask;    // selects those bytes
  bool one_word;    // at most one word
  bool has_space;   // a space anywhere in it
};

TagKey MakeTagKey(const Str255& tag) {
  TagKey key;
  key.upper = StrUpper(tag);
  size_t m = key.upper.len < 8 ? key.upper.len : 8;
  uint8_t head[8] = {}, mask[8] = {};
  std::memcpy(head, key.upper.data, m);
  std::memset(mask, 0xFF, m);
  key.mask = Load8(mask);
  key.folded = (Load8(head) | kCaseBits) & key.mask;
  key.one_word = WordCount(key.upper) <= 1;
  key.has_space = std::memchr(key.upper.data, kSpace, key.upper.len) != nullptr;
  return key;
}

// Decides ExtractWords(1, 1, StrUpper(item)) == StrUpper(tag) in place,
// with no string built. This test runs once per item per index entry, so it
// is the hot loop of the whole tool: the cheap tests come first and reject
// almost every item.
bool FirstWordIs(const Str255& item, const TagKey& key) {
  const uint8_t* d = item.data;
  const int n = item.len;
  const int t = key.upper.len;
  int b = 0;
  while (b < n && d[b] == kSpace) ++b;
  // The extracted run starts at b and is at most the rest of the item; when
  // it is shorter, it is the first word and a space follows it.
  const int rest = n - b;
  if (rest < t || (rest > t && d[b + t] != kSpace)) return false;
  // The masked bytes lie within the rest, as t <= rest; the eight read stay
  // inside the bytes ListGet copies from the node.
  if (b + 8 <= kItemBytes &&
      ((Load8(d + b) | kCaseBits) & key.mask) != key.folded)
    return false;
  for (int k = 0; k < t; ++k)
    if (AsciiUpper(d[b + k]) != key.upper.data[k]) return false;
  // The item's t bytes from b are the tag's. When they are the whole rest,
  // they are the run unless they hold two words. Otherwise they are the run
  // only as a whole first word: no space inside, a second word behind.
  if (rest == t) return key.one_word;
  if (key.has_space) return false;
  for (int i = b + t + 1; i < n; ++i)
    if (d[i] != kSpace) return true;
  return false;
}

}  // namespace

bool FindDescription(const Str255& tag) {
  if (ListCount == 0) return false;
  const TagKey key = MakeTagKey(tag);
  for (uint32_t p = 1; p <= ListCount; ++p) {
    Str255 s = ListGet(static_cast<uint16_t>(p));
    if (FirstWordIs(s, key)) {
      LineBuffer = ItemDescription(s);
      return true;
    }
  }
  return false;
}

Str255 ItemKey(const Str255& item) { return ExtractWords(1, 1, StrUpper(item)); }

Str255 ItemDescription(const Str255& item) {
  return ExtractWords(2, static_cast<uint8_t>(WordCount(item) - 1), item);
}

void UpdateAreaDescriptions() {
  WriteLn("\r\xFE Updating area descriptions");
  ChangedCount = 0;
  const Str255 blank_line = "\r" + RepeatChar(79, kSpace) + "\r";
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    uint16_t entry = static_cast<uint16_t>(i);
    Str255 tag = IndexEntry(entry).Tag;
    Write(tag.view());
    ReadAreaRecord(entry);
    if (FindDescription(tag)) {
      Write((" -> " + LineBuffer).view());
      RecordBuffer.Description = LineBuffer;
      ++ChangedCount;
      WriteAreaRecord(entry);
    }
    Write(blank_line.view());
  }
  // The count must not claim rewrites that a later write-back could lose.
  if (ChangedCount > 0) BlockFlush(AreaRecordFile);
  Write("\xFE ");
  WriteNumber(ChangedCount);
  WriteLn(" FILEBONE areas found and changed");
  BlockClose(AreaRecordFile);
  ListFree();
}
