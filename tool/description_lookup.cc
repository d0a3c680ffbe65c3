#include "tool/description_lookup.h"

#include "text/description_list.h"
#include "text/word_spans.h"

// The list finds the item through its index of first words rather than by
// a walk over its positions; the description is the item's own bytes from
// its second word on, found with one short scan.
DescriptionLookup FindDescription(std::string_view tag) {
  DescriptionLookup lookup;
  if (ListCount == 0) return lookup;
  lookup.position = ListFindTag(tag);
  if (lookup.position == 0) return lookup;
  lookup.found = true;
  const Str255 item = ListGet(lookup.position);
  const std::string_view description = SplitItem(item).description;
  lookup.description.Set(description.data(), description.size());
  return lookup;
}

ItemParts SplitItem(const Str255& item) {
  const WordStarts w = ScanWordStarts(item, 2);
  const std::string_view s = item.view();
  if (w.count == 0) return {};
  const int tag_end = w.count == 1 ? WordEnd(item, w.start[0])
                                   : WordEndBefore(item.data, w, 0);
  const std::string_view tag = s.substr(
      static_cast<size_t>(w.start[0]), static_cast<size_t>(tag_end - w.start[0]));
  if (w.count == 1) return {tag, {}};
  return {tag, s.substr(static_cast<size_t>(w.start[1]))};
}
