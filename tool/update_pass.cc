#include "tool/update_pass.h"

#include <string>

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
  ChangedCount = 0;
  // What every entry shows, its glyphs looked up once.
  const ConsoleText blank_line =
      PrepareConsoleText(("\r" + RepeatChar(79, kSpace) + "\r").view());
  const ConsoleText arrow = PrepareConsoleText(" -> ");
  // No file is touched between the heading and the first tag either.
  const ConsoleText heading =
      PrepareConsoleText("\r\xFE Updating area descriptions\r\n");
  AreaIndexEntry entry{};
  if (EntryCount > 0) entry = IndexEntry(1);
  WriteAfter(heading, EntryCount > 0 ? entry.Tag.view() : std::string_view());
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    ReadAreaRecord(entry);
    const DescriptionLookup lookup = FindDescription(entry.Tag);
    if (lookup.found) {
      LineBuffer = lookup.description;
      WriteAfter(arrow, LineBuffer.view());
      RecordBuffer.Description = LineBuffer;
      ++ChangedCount;
      WriteAreaRecord(entry);
    }
    // Nothing comes between blanking this line and showing the next tag,
    // so both go to the console in one call, a write saved for every area.
    if (i < EntryCount) {
      entry = IndexEntry(static_cast<uint16_t>(i + 1));
      WriteAfter(blank_line, entry.Tag.view());
    }
  }
  const std::string summary = "\xFE " + std::to_string(ChangedCount) +
                              " FILEBONE areas found and changed\r\n";
  // The count must not claim rewrites that a later write-back could lose.
  // The last line's blanking goes out with the summary where no flush
  // comes between them.
  if (ChangedCount > 0) {
    WriteAfter(blank_line, {});
    BlockFlush(AreaRecordFile);
    Write(summary);
  } else {
    WriteAfter(EntryCount > 0 ? blank_line : ConsoleText{}, summary);
  }
  BlockClose(AreaRecordFile);
  ListFree();
}
