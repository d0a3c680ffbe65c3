// The description update pass: every index entry in order, its record read,
// its tag looked up in the description list and, when found, the list's
// description written into the record in place.
#ifndef DO_ZOZE_TOOL_UPDATE_PASS_H_
#define DO_ZOZE_TOOL_UPDATE_PASS_H_

#include <cstdint>

// Areas found and changed in this run.
extern uint16_t ChangedCount;

// The whole pass: progress lines, rewrites, the summary line; then closes
// AREAFILE.KV and releases the description list. When any record was
// rewritten, AREAFILE.KV is flushed to its storage before the summary line.
void UpdateAreaDescriptions();

#endif  // DO_ZOZE_TOOL_UPDATE_PASS_H_
