#include "tool/update_pass.h"

#include "platform/block_file.h"
#include "platform/console.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/program_run.h"

uint16_t ChangedCount = 0;

namespace {

constexpr uint8_t kSpace = ' ';

uint8_t Upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// Decides ExtractWords(1, 1, StrUpper(item)) == StrUpper(tag) in place, with
// no string built, giving up at the first byte that differs. This test runs
// once per item per index entry, so it is the hot loop of the whole tool.
bool FirstWordIs(const Str255& item, const Str255& tag) {
  int n = item.len;
  int b = 0;
  while (b < n && item.data[b] == kSpace) ++b;
  int k = 0;
  for (; b + k < n && item.data[b + k] != kSpace; ++k)
    if (k >= tag.len || Upper(item.data[b + k]) != Upper(tag.data[k]))
      return false;
  int after = b + k;
  while (after < n && item.data[after] == kSpace) ++after;
  if (after < n) return k == tag.len;  // a second word ends the first
  // The first word is the last: the extracted run keeps the item's trailing
  // spaces, so the tag must carry the same spaces.
  if (n - b != tag.len) return false;
  for (int i = k; i < tag.len; ++i)
    if (tag.data[i] != kSpace) return false;
  return true;
}

}  // namespace

bool FindDescription(const Str255& tag) {
  if (ListCount == 0) return false;
  for (uint32_t p = 1; p <= ListCount; ++p) {
    Str255 s = ListGet(static_cast<uint16_t>(p));
    if (FirstWordIs(s, tag)) {
      LineBuffer =
          ExtractWords(2, static_cast<uint8_t>(WordCount(s) - 1), s);
      return true;
    }
  }
  return false;
}

void UpdateAreaDescriptions() {
  WriteLn("\r\xFE Updating area descriptions");
  ChangedCount = 0;
  const Str255 blank_line = "\r" + RepeatChar(79, kSpace) + "\r";
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    uint16_t entry = static_cast<uint16_t>(i);
    Str255 tag = IndexEntry(entry).Tag;
    Write(tag.view());
    ReadAreaRecord(entry);
    if (FindDescription(tag)) {
      Write((" -> " + LineBuffer).view());
      RecordBuffer.Description = LineBuffer;
      ++ChangedCount;
      WriteAreaRecord(entry);
    }
    Write(blank_line.view());
  }
  Write("\xFE ");
  WriteNumber(ChangedCount);
  WriteLn(" FILEBONE areas found and changed");
  BlockClose(AreaRecordFile);
  ListFree();
}
