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
// key that the list's 65,535 items can bring.
#ifndef DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_
#define DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_

#include <cstdint>

#include "text/short_string.h"

struct DescriptionNode;

// An empty index.
void IndexInit();
// Adds the item of `node`, at list position `position`, unless an earlier
// item has its key; either way, returns the position of the first item with
// that key (`position` when it is new). The node must stay where it is until
// IndexFree.
uint16_t IndexAdd(DescriptionNode* node, uint16_t position);
// The first item whose key equals `key` byte for byte (so `key` must be
// upper-cased to match anything), with its position; null when none.
DescriptionNode* IndexFind(const Str255& key, uint16_t& position);
// Releases its memory; only IndexInit makes the index usable again.
void IndexFree();

#endif  // DO_ZOZE_TEXT_FIRST_WORD_INDEX_H_
