// The description list: short strings in the order they were appended,
// handed back as copies by position, counted from 1.
//
// From ListInit to ListFree the chain from ListHead holds exactly ListCount
// items, in the order they were appended, and then one spare node, ListTail,
// that the next ListAdd fills; its Next is null. The empty list is the spare
// alone. The list owns its nodes; ListGet hands out copies, never nodes.
//
// As items are appended, the list indexes their first words (see
// first_word_index.h), so ListFind answers in a step or two where a walk
// over the positions would take one step an item.
#ifndef DO_ZOZE_TEXT_DESCRIPTION_LIST_H_
#define DO_ZOZE_TEXT_DESCRIPTION_LIST_H_

#include <cstdint>
#include <string_view>

#include "text/first_word_index.h"
#include "text/short_string.h"

struct DescriptionNode {
  ShortString<60> Item;
  DescriptionNode* Next;
};

extern DescriptionNode* ListHead;
extern DescriptionNode* ListTail;
extern uint16_t ListCount;

// The list holds at most this many items; one more is error 203, as memory
// running out would be.
constexpr uint16_t kListMaxItems = 65535;

// Creates the empty list (error 203 when memory is out).
void ListInit();
// Says which words lookups will ask for, where that is known before the
// items come (do_zoze loads its index of areas before it reads the list):
// the `count` tags that `tag` gives for 1 to count, any letter case. From
// then on only the items whose first word is one of them are indexed, so
// the index takes room for those alone. ListFind answers as before for
// these tags upper-cased, and 0 for any other word; ListAdd returns 0 for
// an item that none of them finds. Called once, right after ListInit.
void ListLookUpOnly(uint16_t count, ShortString<20> (*tag)(uint16_t i));
// Appends `item` (error 203 when memory is out); a longer string given
// here keeps its first 60 bytes. Returns the position that ListFind gives
// for the item's first word from now on: ListCount when the item is the
// first with it, else that of the earlier item that keeps being found in
// its place (0 for a word that ListLookUpOnly left out).
uint16_t ListAdd(const ShortString<60>& item);
// The same for a caller that knows where the item's first word lies, as
// the list reader does: `first_word` must be FirstWordOf(item), which a
// debug build checks.
uint16_t ListAdd(const ShortString<60>& item, ItemKey first_word);
// A copy of item i; the empty string for 0 or beyond ListCount. Reads at the
// same or a later position than the last one continue from where that one
// stopped, so a walk from 1 up costs one step an item.
Str255 ListGet(uint16_t i);
// The position of the first item whose first word, upper-cased, equals
// `word` byte for byte: the first i for which
// ExtractWords(1, 1, StrUpper(ListGet(i))) == word; 0 when there is none.
// ListGet for that position right after takes no step.
uint16_t ListFind(const Str255& word);
// ListFind(StrUpper(tag)), without the copies: the position of the first
// item whose first word is `tag`, letter case aside; 0 when there is none.
uint16_t ListFindTag(std::string_view tag);
// Releases every node; ListCount becomes 0 and only ListInit makes the list
// usable again.
void ListFree();

#endif  // DO_ZOZE_TEXT_DESCRIPTION_LIST_H_
