// The description list's index of first words: from an item's first word,
// upper-cased, to the first item in list order that has it, so that a tag
// is found in a step or two however long the list is.
//
// An item's key is ExtractWords(1, 1, StrUpper(item)) of the item as stored:
// from its first byte that is not a space to the end of its first word, or
// to the end of the item when no other word follows (its trailing spaces
// then belong to the key); a to z raised to A to Z, every other byte kept.
// An empty item, or one of spaces alone, has the empty key.
//
// Only the first item of each key is held: a later item with the same key
// can never be the first, so it is passed over. The description list adds
// each item as it stores it and nothing else writes here. Its memory comes
// from Allocate; running out is error 203, as for a node. It holds every
// key that the list's 65,535 items can bring, unless it is told the words
// it will be asked for (FirstWordIndexOnly): then it holds those alone.
#ifndef DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_
#define DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_

#include <cstdint>

#include "text/short_string.h"

struct DescriptionNode;

// Where an item's key lies in it: `length` bytes from byte `start` (from
// 0) on, before upper-casing.
struct ItemKey {
  uint8_t start;
  uint8_t length;
};

// The key of `item`, found by the rule above.
ItemKey FirstWordOf(const ShortString<60>& item);

// An empty index.
void FirstWordIndexInit();
// A lookup that knows every word it will ask for before the items come
// (do_zoze, which loads its index of areas before it reads the list) says
// so here, right after FirstWordIndexInit, with room for `most` tags: from
// then on only the keys of the tags given to FirstWordIndexWant are held,
// each tag upper-cased, in a table of their own. An item whose key is none
// of them takes no room and costs a probe; FirstWordIndexAdd returns 0 for
// it, and FirstWordIndexFind finds nothing for any word but those keys.
// Words looked up in the order they were wanted, as the update pass does,
// are found without the table.
void FirstWordIndexOnly(uint16_t most);
void FirstWordIndexWant(const ShortString<20>& tag);
// Adds the item of `node`, at list position `position`, whose key lies at
// `key` (FirstWordOf(node->Item), which a caller that built the item may
// know without a search), unless an earlier item has that key; either way,
// returns the position of the first item with it (`position` when it is
// new; 0 when the index holds only the words wanted and this key is none
// of them). The node must stay where it is until FirstWordIndexFree.
uint16_t FirstWordIndexAdd(DescriptionNode* node, uint16_t position,
                           ItemKey key);
// The first item whose key equals the `len` bytes at `word` byte for byte
// (so the word must be upper-cased to match anything), with its position;
// null when none. The word must be readable to eight bytes past its end.
DescriptionNode* FirstWordIndexFind(const uint8_t* word, int len,
                                    uint16_t& position);
// Releases its memory; only FirstWordIndexInit makes the index usable again.
void FirstWordIndexFree();

#endif  // DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_
