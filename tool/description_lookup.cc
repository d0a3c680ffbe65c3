#include "tool/description_lookup.h"

#include "text/description_list.h"
#include "text/words.h"

// The list finds the item through its index of first words rather than by
// a walk over its positions.
DescriptionLookup FindDescription(const Str255& tag) {
  DescriptionLookup lookup;
  if (ListCount == 0) return lookup;
  lookup.position = ListFind(StrUpper(tag));
  if (lookup.position == 0) return lookup;
  lookup.found = true;
  lookup.description = ItemDescription(ListGet(lookup.position));
  return lookup;
}

Str255 ItemDescription(const Str255& item) {
  return ExtractWords(2, static_cast<uint8_t>(WordCount(item) - 1), item);
}
