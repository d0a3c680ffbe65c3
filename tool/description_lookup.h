// Looking an area's tag up in the description list, as the update pass and
// the preview do: the item whose first word is the tag, letter case aside,
// and the description it holds.
#ifndef DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_
#define DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_

#include <cstdint>
#include <string_view>

#include "text/short_string.h"

struct DescriptionLookup {
  bool found = false;
  uint16_t position = 0;  // the item's position in the list; 0 when not found
  // The item's description, which the item's 60 bytes hold; empty when not
  // found.
  ShortString<60> description;
};

// The first item in list order whose first word, upper-cased, equals the
// tag upper-cased (a to z only; every other byte must be the same).
DescriptionLookup FindDescription(std::string_view tag);

// An item's two parts, read in place: its first word, without the spaces
// behind it (even where the index's key keeps them: an item cut to its 60
// bytes right behind the space after a tag of 59 bytes has no other word,
// and that space is no part of the tag the list gave), and its description, the item from its second word on as
// stored, with its spacing and any trailing spaces (ExtractWords(2,
// WordCount(item) - 1, item); empty for an item of one word or none).
struct ItemParts {
  std::string_view tag, description;
};
// The views point into `item`, which must outlive them.
ItemParts SplitItem(const Str255& item);
ItemParts SplitItem(const Str255&& item) = delete;

#endif  // DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_
