#include "text/description_list.h"

#include <cassert>
#include <cstring>
#include <new>

#include "platform/ascii.h"
#include "platform/eight_bytes.h"
#include "platform/memory.h"
#include "platform/run.h"
#include "text/first_word_index.h"

DescriptionNode* ListHead = nullptr;
DescriptionNode* ListTail = nullptr;
uint16_t ListCount = 0;

namespace {

constexpr const char* kWhat = "description list";

// Where the last ListGet stopped. Nodes never move while the list lives, and
// appends only fill the spare and grow the chain behind it, so the pair stays
// true from one read to the next.
DescriptionNode* g_cursor = nullptr;
uint16_t g_cursor_pos = 0;

DescriptionNode* NewNode() {
  void* p = Allocate(sizeof(DescriptionNode), kWhat);
  return new (p) DescriptionNode{ShortString<60>(), nullptr};
}

}  // namespace

void ListInit() {
  ListHead = ListTail = NewNode();
  ListCount = 0;
  FirstWordIndexInit();
  g_cursor = ListHead;
  g_cursor_pos = 1;
}

void ListLookUpOnly(uint16_t count, ShortString<20> (*tag)(uint16_t i)) {
  FirstWordIndexOnly(count);
  for (uint32_t i = 1; i <= count; ++i)
    FirstWordIndexWant(tag(static_cast<uint16_t>(i)));
}

uint16_t ListAdd(const ShortString<60>& item) {
  return ListAdd(item, FirstWordOf(item));
}

uint16_t ListAdd(const ShortString<60>& item, ItemKey first_word) {
#ifndef NDEBUG
  const ItemKey found = FirstWordOf(item);
  assert(first_word.start == found.start && first_word.length == found.length);
#endif
  if (ListCount == kListMaxItems) FatalError(kErrorNoMemory, "allocate", kWhat);
  DescriptionNode* filled = ListTail;
  // The spare's item has never been read, so nothing behind the new text
  // needs keeping: the item is copied whole (a copy, not an assignment),
  // which costs less than an assignment of its length's worth.
  new (&filled->Item) ShortString<60>(item);
  DescriptionNode* spare = NewNode();
  filled->Next = spare;
  ListTail = spare;
  ++ListCount;
  return FirstWordIndexAdd(filled, ListCount, first_word);
}

Str255 ListGet(uint16_t i) {
  if (i == 0 || i > ListCount) return Str255();
  DescriptionNode* node = g_cursor;
  uint16_t pos = g_cursor_pos;
  if (!node || i < pos) {
    node = ListHead;
    pos = 1;
  }
  while (pos < i && node->Next) {
    node = node->Next;
    ++pos;
  }
  g_cursor = node;
  g_cursor_pos = pos;
  return Str255(node->Item);
}

namespace {

// The `len` bytes at `word`, readable to eight past their end.
uint16_t FindFirst(const uint8_t* word, int len) {
  if (ListCount == 0) return 0;
  uint16_t pos = 0;
  DescriptionNode* node = FirstWordIndexFind(word, len, pos);
  if (!node) return 0;
  g_cursor = node;
  g_cursor_pos = pos;
  return pos;
}

}  // namespace

// The word's buffer holds 255 bytes, whole words past any key's end.
uint16_t ListFind(const Str255& word) { return FindFirst(word.data, word.len); }

uint16_t ListFindTag(std::string_view tag) {
  constexpr size_t kLongest = decltype(DescriptionNode::Item)::capacity();
  if (tag.size() > kLongest) return 0;  // no item's first word is longer
  // Zeros behind the tag to a whole word past it, as FindFirst reads.
  uint8_t upper[(kLongest + 7) / 8 * 8 + 8];
  std::memcpy(upper, tag.data(), tag.size());
  std::memset(upper + tag.size(), 0, 8);
  for (size_t i = 0; i < tag.size(); i += 8)
    StoreWord(upper + i, AsciiUpperWord(LoadWord(upper + i)));
  return FindFirst(upper, static_cast<int>(tag.size()));
}

void ListFree() {
  // The index first: its blocks are larger than nodes, and giving them back
  // after thousands of nodes would have the allocator sort all those.
  FirstWordIndexFree();
  DescriptionNode* node = ListHead;
  while (node) {
    DescriptionNode* next = node->Next;
    node->~DescriptionNode();
    Release(node, kWhat);
    node = next;
  }
  ListHead = ListTail = nullptr;
  ListCount = 0;
  g_cursor = nullptr;
  g_cursor_pos = 0;
}
