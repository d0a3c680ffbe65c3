#include "tool/update_pass.h"

#include <string>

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

// What every entry shows, its glyphs looked up once.
struct Shown {
  ConsoleText heading;
  ConsoleText arrow;
  ConsoleText blank_line;
};

void ShowFound(void* context, const DescriptionLookup& lookup) {
  LineBuffer = lookup.description;
  WriteAfter(static_cast<const Shown*>(context)->arrow, LineBuffer.view());
}

// Nothing comes between the heading and the first tag, nor between
// blanking an entry's line and showing the next tag, so each pair goes to
// the console in one call, a write saved for every area. The last line's
// blanking waits for the summary.
void ShowStep(void* context, const AreaIndexEntry* done,
              const AreaIndexEntry* next) {
  const Shown& shown = *static_cast<const Shown*>(context);
  if (next)
    WriteAfter(done ? shown.blank_line : shown.heading, next->Tag.view());
}

}  // namespace

void RunUpdatePass(const UpdatePassHooks& hooks) {
  ChangedCount = 0;
  if (EntryCount == 0) return;
  AreaIndexEntry entry = IndexEntry(1);
  if (hooks.step) hooks.step(hooks.context, nullptr, &entry);
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    hooks.read_record(hooks.context, entry);
    const DescriptionLookup lookup = FindDescription(entry.Tag.view());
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
  Shown shown{
      PrepareConsoleText("\r\xFE Updating area descriptions\r\n"),
      PrepareConsoleText(" -> "),
      PrepareConsoleText(("\r" + RepeatChar(79, kSpace) + "\r").view())};
  UpdatePassHooks hooks;
  hooks.context = &shown;
  hooks.read_record = ReadRecord;
  hooks.write_record = WriteRecord;
  hooks.found = ShowFound;
  hooks.step = ShowStep;
  RunUpdatePass(hooks);

  const std::string summary = "\xFE " + std::to_string(ChangedCount) +
                              " FILEBONE areas found and changed\r\n";
  // Still to show: the last line's blanking, or an empty index's heading.
  // The count must not claim rewrites that a later write-back could lose,
  // nor ones the file under the name does not hold: the checks and the
  // flush come first; where nothing is flushed between, the pending text
  // and the summary go out in one call.
  const ConsoleText& pending =
      EntryCount > 0 ? shown.blank_line : shown.heading;
  if (ChangedCount > 0) {
    WriteAfter(pending, {});
    EndAreaRecordWrites(true);
    Write(summary);
  } else {
    EndAreaRecordWrites(false);
    WriteAfter(pending, summary);
  }
  BlockClose(AreaRecordFile);
  ListFree();
}
