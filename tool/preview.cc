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
#include "platform/console.h"
#include "platform/fatal_error.h"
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

struct EntryResult {
  EntryStatus status;
  ShortString<20> tag;
  ShortString<50> old_description;
  ShortString<50> new_description;  // as it would be stored
};

// What the preview knows of each list item, by position from 1: whether the
// lookup can ever find it (the first item of its key), whether an index
// entry does find it, and the position of the first item of its key.
struct ItemFacts {
  uint64_t line : 47;    // no list file holds 2^47 lines
  uint64_t carried : 1;  // an index entry finds it
  uint64_t first : 16;   // its own position when it is the first of its key
};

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
  std::string lines;  // the report's lines not yet written
};

void KeepInvalidLine(void* context, uint64_t number, const Str255& line) {
  PollBreak();
  TakeInvalidLine(static_cast<Preview*>(context)->invalid, number,
                  line.view());
}

void KeepAreaLine(void* context, uint64_t number, uint16_t found) {
  PollBreak();
  ItemFacts facts{};
  facts.line = number & ((uint64_t{1} << 47) - 1);
  facts.first = found;
  static_cast<Preview*>(context)->items.push_back(facts);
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
  PollBreak();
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

// Lines are gathered in one buffer and handed on a block at a time.
constexpr size_t kBlock = 64 * 1024;

// After each line.
void Put(Preview& p) {
  PollBreak();
  if (p.lines.size() < kBlock) return;
  OutWrite(p.lines);
  p.lines.clear();
}

void PutRest(Preview& p) {
  OutWrite(p.lines);
  p.lines.clear();
}

void WriteReport(Preview& p, bool tsv) {
  ReportCounts counts;
  for (const EntryResult& e : p.entries) {
    switch (e.status) {
      case EntryStatus::kChanged: ++counts.changed; break;
      case EntryStatus::kSame: ++counts.same; break;
      case EntryStatus::kAbsent: ++counts.absent; break;
    }
    (tsv ? AppendEntryTsvLine : AppendEntryLine)(
        p.lines, e.status, e.tag.view(), e.old_description.view(),
        e.new_description.view());
    Put(p);
  }
  if (tsv) return PutRest(p);

  // Invalid lines and the items that never win together, in list order;
  // the invalid lines that were not kept are one line where the first of
  // them would be. Items are read in ascending positions, so each ListGet
  // takes one step.
  const std::vector<ItemFacts>& items = p.items;
  KeptInvalidLineCursor cursor;
  KeptInvalidLine invalid;
  bool invalid_pending = NextKeptInvalidLine(p.invalid, cursor, invalid);
  const uint64_t unkept_from = p.invalid.first_unkept;
  bool unkept_pending = unkept_from != 0;
  for (size_t k = 0; k <= items.size(); ++k) {
    const bool repeated = k < items.size() && items[k].first != k + 1;
    if (!repeated && k < items.size()) continue;
    const uint64_t line = k < items.size() ? items[k].line : UINT64_MAX;
    for (; invalid_pending && invalid.number < line;
         invalid_pending = NextKeptInvalidLine(p.invalid, cursor, invalid)) {
      AppendInvalidLine(p.lines, invalid.number, invalid.text);
      Put(p);
    }
    if (unkept_pending && !invalid_pending && unkept_from < line) {
      AppendUnkeptInvalidLines(p.lines, p.invalid.count - kShownInvalidLines,
                               unkept_from);
      Put(p);
      unkept_pending = false;
    }
    if (!repeated) break;
    const Str255 stored = ListGet(static_cast<uint16_t>(k + 1));
    const ItemParts item = SplitItem(stored);
    AppendRepeatedLine(p.lines, line, items[items[k].first - 1].line,
                       item.tag, item.description);
    Put(p);
  }
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].first != k + 1 || items[k].carried) continue;
    const Str255 stored = ListGet(static_cast<uint16_t>(k + 1));
    const ItemParts item = SplitItem(stored);
    AppendListOnlyLine(p.lines, item.tag, item.description);
    Put(p);
    ++counts.list_only;
  }
  counts.invalid = p.invalid.count;
  AppendCountsLine(p.lines, counts);
  PutRest(p);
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
