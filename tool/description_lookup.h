// Looking an area's tag up in the description list, as the update pass and
// the preview do: the item whose first word is the tag, letter case aside,
// and the description it holds.
#ifndef DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_
#define DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_

#include <cstdint>

#include "text/short_string.h"

struct DescriptionLookup {
  bool found = false;
  uint16_t position = 0;  // the item's position in the list; 0 when not found
  Str255 description;     // ItemDescription of the item; empty when not found
};

// The first item in list order whose first word, upper-cased, equals the
// tag upper-cased (a to z only; every other byte must be the same).
DescriptionLookup FindDescription(const Str255& tag);

// The description an item holds: the item from its second word on, as
// stored, with its spacing and any trailing spaces.
Str255 ItemDescription(const Str255& item);

#endif  // DO_ZOZE_TOOL_DESCRIPTION_LOOKUP_H_
