#include "tool/update_pass.h"

#include "platform/block_file.h"
#include "platform/console.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_list_reader.h"
#include "tool/run_state.h"

uint16_t ChangedCount = 0;

namespace {

constexpr uint8_t kSpace = ' ';

void ReadRecord(void*, const AreaIndexEntry& entry) { ReadAreaRecord(entry); }

void WriteRecord(void*, const AreaIndexEntry& entry, const DescriptionLookup&) {
  WriteAreaRecord(entry);
}

void ShowFound(void*, const DescriptionLookup& lookup) {
  LineBuffer = lookup.description;
  Write((" -> " + LineBuffer).view());
}

// Nothing comes between blanking an entry's line and showing the next tag,
// so both go to the console in one call, a write saved for every area.
void ShowStep(void* context, const AreaIndexEntry* done,
              const AreaIndexEntry* next) {
  const Str255& blank_line = *static_cast<const Str255*>(context);
  if (!done) {
    Write(next->Tag.view());
  } else if (!next) {
    Write(blank_line.view());
  } else {
    Write((blank_line + next->Tag).view());
  }
}

}  // namespace

void RunUpdatePass(const UpdatePassHooks& hooks) {
  ChangedCount = 0;
  if (EntryCount == 0) return;
  AreaIndexEntry entry = IndexEntry(1);
  if (hooks.step) hooks.step(hooks.context, nullptr, &entry);
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    hooks.read_record(hooks.context, entry);
    const DescriptionLookup lookup = FindDescription(entry.Tag);
    if (lookup.found) {
      if (hooks.found) hooks.found(hooks.context, lookup);
      RecordBuffer.Description = lookup.description;
      ++ChangedCount;
      hooks.write_record(hooks.context, entry, lookup);
    }
    if (i == EntryCount) {
      if (hooks.step) hooks.step(hooks.context, &entry, nullptr);
    } else {
      const AreaIndexEntry done = entry;
      entry = IndexEntry(static_cast<uint16_t>(i + 1));
      if (hooks.step) hooks.step(hooks.context, &done, &entry);
    }
  }
}

void UpdateAreaDescriptions() {
  WriteLn("\r\xFE Updating area descriptions");
  Str255 blank_line = "\r" + RepeatChar(79, kSpace) + "\r";
  UpdatePassHooks hooks;
  hooks.context = &blank_line;
  hooks.read_record = ReadRecord;
  hooks.write_record = WriteRecord;
  hooks.found = ShowFound;
  hooks.step = ShowStep;
  RunUpdatePass(hooks);

  EndAreaRecordWrites(ChangedCount > 0);
  Write("\xFE ");
  WriteNumber(ChangedCount);
  WriteLn(" FILEBONE areas found and changed");
  BlockClose(AreaRecordFile);
  ListFree();
}
