// The description update pass: every index entry in order, its record read,
// its tag looked up in the description list and, when found, the list's
// description put into the record and the record written back in place.
//
// do_zoze and the preview run the same pass; what each does with a record
// and what it shows are its hooks: do_zoze reads and writes AREAFILE.KV and
// shows its progress lines, the preview reads it and notes each entry's
// result in place of the write.
#ifndef DO_ZOZE_TOOL_UPDATE_PASS_H_
#define DO_ZOZE_TOOL_UPDATE_PASS_H_

#include <cstdint>

#include "tool/area_files.h"
#include "tool/description_lookup.h"

// Areas found, and so rewritten, in this pass.
extern uint16_t ChangedCount;

// What the pass asks of its caller, each hook handed `context` as it is.
// The two record hooks must be set; either of the others may be null.
struct UpdatePassHooks {
  void* context = nullptr;
  // Fills RecordBuffer with the entry's record.
  void (*read_record)(void* context, const AreaIndexEntry& entry) = nullptr;
  // A found entry, with RecordBuffer.Description just assigned the found
  // description: the record as the pass would write it back at the entry's
  // Offset.
  void (*write_record)(void* context, const AreaIndexEntry& entry,
                       const DescriptionLookup& lookup) = nullptr;
  // A found entry, before its description goes into the record.
  void (*found)(void* context, const DescriptionLookup& lookup) = nullptr;
  // Where one entry's line ends and the next one's begins: before the first
  // entry (`done` null), between two, and behind the last (`next` null).
  // Never called for an empty index.
  void (*step)(void* context, const AreaIndexEntry* done,
               const AreaIndexEntry* next) = nullptr;
};

// Every entry of the loaded index through `hooks`; sets ChangedCount.
void RunUpdatePass(const UpdatePassHooks& hooks);

// do_zoze's pass: progress lines, rewrites, the summary line; then closes
// AREAFILE.KV and releases the description list. When any record was
// rewritten, AREAFILE.KV is flushed to its storage before the summary line.
void UpdateAreaDescriptions();

#endif  // DO_ZOZE_TOOL_UPDATE_PASS_H_
