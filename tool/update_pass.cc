#include "tool/update_pass.h"

#include "platform/block_file.h"
#include "platform/console.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/description_lookup.h"
#include "tool/run_state.h"

uint16_t ChangedCount = 0;

namespace {

constexpr uint8_t kSpace = ' ';

}  // namespace

void UpdateAreaDescriptions() {
  WriteLn("\r\xFE Updating area descriptions");
  ChangedCount = 0;
  const Str255 blank_line = "\r" + RepeatChar(79, kSpace) + "\r";
  AreaIndexEntry entry{};
  if (EntryCount > 0) {
    entry = IndexEntry(1);
    Write(entry.Tag.view());
  }
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    ReadAreaRecord(entry);
    const DescriptionLookup lookup = FindDescription(entry.Tag);
    if (lookup.found) {
      LineBuffer = lookup.description;
      Write((" -> " + LineBuffer).view());
      RecordBuffer.Description = LineBuffer;
      ++ChangedCount;
      WriteAreaRecord(entry);
    }
    // Nothing comes between blanking this line and showing the next tag,
    // so both go to the console in one call, a write saved for every area.
    if (i == EntryCount) {
      Write(blank_line.view());
    } else {
      entry = IndexEntry(static_cast<uint16_t>(i + 1));
      Write((blank_line + entry.Tag).view());
    }
  }
  EndAreaRecordWrites(ChangedCount > 0);
  Write("\xFE ");
  WriteNumber(ChangedCount);
  WriteLn(" FILEBONE areas found and changed");
  BlockClose(AreaRecordFile);
  ListFree();
}
