#include "tool/update_pass.h"

#include "platform/block_file.h"
#include "platform/console.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/run_state.h"

uint16_t ChangedCount = 0;

namespace {

constexpr uint8_t kSpace = ' ';

}  // namespace

// The first item whose first word, upper-cased, is the tag upper-cased: the
// list finds it through its index of first words rather than by a walk.
bool FindDescription(const Str255& tag) {
  if (ListCount == 0) return false;
  const uint16_t p = ListFind(StrUpper(tag));
  if (p == 0) return false;
  LineBuffer = ItemDescription(ListGet(p));
  return true;
}

Str255 ItemDescription(const Str255& item) {
  return ExtractWords(2, static_cast<uint8_t>(WordCount(item) - 1), item);
}

void UpdateAreaDescriptions() {
  WriteLn("\r\xFE Updating area descriptions");
  ChangedCount = 0;
  const Str255 blank_line = "\r" + RepeatChar(79, kSpace) + "\r";
  Str255 tag;
  if (EntryCount > 0) {
    tag = IndexEntry(1).Tag;
    Write(tag.view());
  }
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    uint16_t entry = static_cast<uint16_t>(i);
    ReadAreaRecord(entry);
    if (FindDescription(tag)) {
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
      tag = IndexEntry(static_cast<uint16_t>(i + 1)).Tag;
      Write((blank_line + tag).view());
    }
  }
  // The count must not claim rewrites that a later write-back could lose.
  if (ChangedCount > 0) BlockFlush(AreaRecordFile);
  Write("\xFE ");
  WriteNumber(ChangedCount);
  WriteLn(" FILEBONE areas found and changed");
  BlockClose(AreaRecordFile);
  ListFree();
}
