#include "tool/preview.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_file.h"
#include "platform/code_page.h"
#include "platform/run.h"
#include "platform/standard_output.h"
#include "text/description_list.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/code_page_choice.h"
#include "tool/description_lookup.h"
#include "tool/preview_invalid_lines.h"
#include "tool/preview_report.h"
#include "tool/run_start.h"
#include "tool/run_state.h"
#include "tool/update_pass.h"

namespace {

// A record as do_zoze would have rewritten it. An entry that shares bytes
// with an earlier one reads them as that rewrite left them, as it would in a
// real run.
struct RecordWrite {
  int64_t offset;
  uint8_t bytes[kAreaRecordSize];
};

// Everything the preview gathers before its report: what it knows of each
// list item ([position - 1]), the result of each index entry, the rewrites
// do_zoze would make, and the invalid lines. One value for the whole run,
// handed to the list reader's hooks as their context.
struct Preview {
  std::vector<ItemFacts> items;
  std::vector<EntryResult> entries;
  std::vector<RecordWrite> writes;
  std::multimap<int64_t, size_t> write_at;  // offset -> index in writes
  InvalidLines invalid;
  uint8_t stored[kAreaRecordSize];  // the entry's record as it would be read
};

void KeepInvalidLine(void* context, uint64_t number, const Str255& line) {
  PollStop();
  TakeInvalidLine(static_cast<Preview*>(context)->invalid, number,
                  line.view());
}

void KeepAreaLine(void* context, uint64_t number, uint16_t found) {
  PollStop();
  static_cast<Preview*>(context)->items.push_back(
      ItemFacts{number, found, false});
}

constexpr int64_t kRecordSpan = static_cast<int64_t>(kAreaRecordSize);

void KeepWrite(Preview& p, const RecordWrite& write) {
  p.write_at.emplace(write.offset, p.writes.size());
  p.writes.push_back(write);
}

// The record's bytes as the rewrites so far would have left them, laid over
// the file's in the order they were made.
void LayEarlierWritesOver(const Preview& p, int64_t offset,
                          uint8_t (&bytes)[kAreaRecordSize]) {
  std::vector<size_t> overlapping;
  for (auto at = p.write_at.upper_bound(offset - kRecordSpan);
       at != p.write_at.end() && at->first < offset + kRecordSpan; ++at)
    overlapping.push_back(at->second);
  std::sort(overlapping.begin(), overlapping.end());
  for (size_t k : overlapping) {
    const RecordWrite& w = p.writes[k];
    const int64_t from = std::max(offset, w.offset);
    const int64_t to = std::min(offset, w.offset) + kRecordSpan;
    std::memcpy(bytes + (from - offset), w.bytes + (from - w.offset),
                static_cast<size_t>(to - from));
  }
}

// The update pass's hooks: every entry's record is read, as do_zoze reads
// it, but for the rewrites do_zoze would have made before it; the entry is
// changed when do_zoze's rewrite would give the record other bytes than it
// holds.
void ReadRecordAsRewritten(void* context, const AreaIndexEntry& entry) {
  PollStop();
  Preview& p = *static_cast<Preview*>(context);
  ReadAreaRecordBytes(entry, p.stored);
  LayEarlierWritesOver(p, entry.Offset, p.stored);
  DecodeAreaRecord(RecordBuffer, p.stored);
  p.entries.push_back(EntryResult{EntryStatus::kAbsent, entry.Tag,
                                  RecordBuffer.Description, {}});
}

void JudgeRewrite(void* context, const AreaIndexEntry& entry,
                  const DescriptionLookup& lookup) {
  Preview& p = *static_cast<Preview*>(context);
  p.items[lookup.position - 1].carried = true;
  EntryResult& result = p.entries.back();
  result.new_description = RecordBuffer.Description;
  RecordWrite write;
  write.offset = entry.Offset;
  EncodeAreaRecord(RecordBuffer, write.bytes);
  if (std::memcmp(p.stored, write.bytes, kAreaRecordSize) != 0) {
    result.status = EntryStatus::kChanged;
    KeepWrite(p, write);
  } else {
    result.status = EntryStatus::kSame;
  }
}

void WriteReport(const Preview& p, bool tsv) {
  ReportCounts counts;
  WriteEntryLines(p.entries, tsv, counts, OutWrite);
  if (tsv) return;
  WriteSkippedLines(p.items, p.invalid, OutWrite);
  WriteListOnlyLines(p.items, counts, OutWrite);
  counts.invalid = p.invalid.count;
  std::string line;
  AppendCountsLine(line, counts);
  OutWrite(line);
}

}  // namespace

void RunPreview(const PreviewOptions& options) {
  if (options.code_page != 0) {
    UseCodePage(options.code_page);
  } else {
    ChooseCodePage();
  }
  FindHomeDir();
  RunFiles files;
  files.access = AreaFileAccess::kReadOnly;
  files.list_named = options.list_named;
  files.list_name = options.list_name;
  OpenRunFiles(files);

  LoadAreaIndex();
  ListInit();
  Preview preview;
  // Room for a full list from the start: the system hands it out page by
  // page as it fills, and it is never copied on the way.
  preview.items.reserve(kListMaxItems);
  ListLineHooks hooks;
  hooks.context = &preview;
  hooks.invalid_line = KeepInvalidLine;
  hooks.area_line = KeepAreaLine;
  ReadListLines(hooks);
  UpdatePassHooks pass;
  pass.context = &preview;
  pass.read_record = ReadRecordAsRewritten;
  pass.write_record = JudgeRewrite;
  RunUpdatePass(pass);
  BlockClose(AreaRecordFile);

  WriteReport(preview, options.tsv);
  ListFree();
  OutFlush();
  EndRun(0);
}
