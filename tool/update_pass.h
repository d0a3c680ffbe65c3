// The description update pass: every index entry in order, its record read,
// its tag looked up in the description list and, when found, the list's
// description written into the record in place.
#ifndef DO_ZOZE_TOOL_UPDATE_PASS_H_
#define DO_ZOZE_TOOL_UPDATE_PASS_H_

#include <cstdint>

#include "text/short_string.h"

// Areas found and changed in this run.
extern uint16_t ChangedCount;

// The whole pass: progress lines, rewrites, the summary line; then closes
// AREAFILE.KV and releases the description list. When any record was
// rewritten, AREAFILE.KV is flushed to its storage before the summary line.
void UpdateAreaDescriptions();

// True when some item's first word, upper-cased, equals the tag upper-cased
// (a to z only); the first such item in list order wins and LineBuffer then
// holds its description (the item from its second word on). On false,
// LineBuffer is left as it was.
bool FindDescription(const Str255& tag);

// What FindDescription leaves in LineBuffer for a matching item: the item
// from its second word on, as stored.
Str255 ItemDescription(const Str255& item);

#endif  // DO_ZOZE_TOOL_UPDATE_PASS_H_
