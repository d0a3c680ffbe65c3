#include "text/description_list.h"

#include <cassert>
#include <new>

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

uint16_t ListFind(const Str255& word) {
  if (ListCount == 0) return 0;
  uint16_t pos = 0;
  DescriptionNode* node = FirstWordIndexFind(word, pos);
  if (!node) return 0;
  g_cursor = node;
  g_cursor_pos = pos;
  return pos;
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
