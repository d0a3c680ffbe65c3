#include "tool/preview.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/block_file.h"
#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/standard_output.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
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

// An invalid line as read, or an area line's item as the list keeps it.
struct NumberedText {
  uint64_t number;
  std::string text;
};

// A later list line whose tag an earlier one gave: it never wins.
struct Repeated {
  uint64_t number;
  uint64_t winner;
  std::string item;
};

// A record as do_zoze would have rewritten it. An entry that shares bytes
// with an earlier one reads them as that rewrite left them, as it would in a
// real run.
struct RecordWrite {
  int64_t offset;
  uint8_t bytes[kAreaRecordSize];
};

std::vector<NumberedText> g_invalid_lines;
std::vector<NumberedText> g_area_lines;
std::vector<EntryResult> g_entries;
std::vector<RecordWrite> g_writes;
std::multimap<int64_t, size_t> g_write_at;  // offset -> index in g_writes

void KeepInvalidLine(uint64_t number, const Str255& line) {
  PollBreak();
  g_invalid_lines.push_back({number, std::string(line.view())});
}

void KeepAreaLine(uint64_t number, const Str255& item) {
  PollBreak();
  g_area_lines.push_back({number, std::string(item.view())});
}

constexpr int64_t kRecordSpan = static_cast<int64_t>(kAreaRecordSize);

void KeepWrite(const RecordWrite& write) {
  g_write_at.emplace(write.offset, g_writes.size());
  g_writes.push_back(write);
}

// The record's bytes as the rewrites so far would have left them, laid over
// the file's in the order they were made.
void LayEarlierWritesOver(int64_t offset, uint8_t (&bytes)[kAreaRecordSize]) {
  std::vector<size_t> overlapping;
  for (auto at = g_write_at.upper_bound(offset - kRecordSpan);
       at != g_write_at.end() && at->first < offset + kRecordSpan; ++at)
    overlapping.push_back(at->second);
  std::sort(overlapping.begin(), overlapping.end());
  for (size_t k : overlapping) {
    const RecordWrite& w = g_writes[k];
    const int64_t from = std::max(offset, w.offset);
    const int64_t to = std::min(offset, w.offset) + kRecordSpan;
    std::memcpy(bytes + (from - offset), w.bytes + (from - w.offset),
                static_cast<size_t>(to - from));
  }
}

// The update pass without its writes: every entry's record is read, as
// do_zoze reads it, and the entry is changed when do_zoze's rewrite would
// give the record other bytes than it holds.
void CompareEntries() {
  for (uint32_t i = 1; i <= EntryCount; ++i) {
    PollBreak();
    const uint16_t entry = static_cast<uint16_t>(i);
    const AreaIndexEntry index_entry = IndexEntry(entry);
    uint8_t stored[kAreaRecordSize];
    ReadAreaRecordBytes(entry, stored);
    LayEarlierWritesOver(index_entry.Offset, stored);
    AreaRecord record;
    DecodeAreaRecord(record, stored);

    EntryResult result{EntryStatus::kAbsent, index_entry.Tag,
                       record.Description, {}};
    if (FindDescription(index_entry.Tag)) {
      record.Description = LineBuffer;
      result.new_description = record.Description;
      RecordWrite write;
      write.offset = index_entry.Offset;
      EncodeAreaRecord(record, write.bytes);
      if (std::memcmp(stored, write.bytes, kAreaRecordSize) != 0) {
        result.status = EntryStatus::kChanged;
        KeepWrite(write);
      } else {
        result.status = EntryStatus::kSame;
      }
    }
    g_entries.push_back(result);
  }
}

struct ListFacts {
  std::vector<Repeated> repeated;
  std::vector<std::string> list_only;  // items
};

// Sorts the area lines by the key the lookup compares: the first line of a
// key is the one found, every later one loses, and a first line whose key
// no index tag has is an area the manager does not carry.
ListFacts SortAreaLines() {
  std::unordered_set<std::string> carried;
  for (const EntryResult& e : g_entries)
    carried.insert(std::string(StrUpper(Str255(e.tag)).view()));
  std::unordered_map<std::string, uint64_t> first_line;
  ListFacts facts;
  for (const NumberedText& a : g_area_lines) {
    const std::string key(ItemKey(Str255(a.text)).view());
    auto [at, fresh] = first_line.emplace(key, a.number);
    if (!fresh)
      facts.repeated.push_back({a.number, at->second, a.text});
    else if (carried.count(key) == 0)
      facts.list_only.push_back(a.text);
  }
  return facts;
}

void Put(const std::string& line) {
  PollBreak();
  OutWrite(line);
}

std::string ItemTag(const std::string& item) {
  return std::string(ExtractWords(1, 1, Str255(item)).view());
}
std::string ItemText(const std::string& item) {
  return std::string(ItemDescription(Str255(item)).view());
}

void WriteReport(bool tsv, const ListFacts& facts) {
  ReportCounts counts;
  for (const EntryResult& e : g_entries) {
    switch (e.status) {
      case EntryStatus::kChanged: ++counts.changed; break;
      case EntryStatus::kSame: ++counts.same; break;
      case EntryStatus::kAbsent: ++counts.absent; break;
    }
    Put((tsv ? EntryTsvLine : EntryLine)(e.status, e.tag.view(),
                                         e.old_description.view(),
                                         e.new_description.view()));
  }
  if (tsv) return;

  // Invalid and repeated lines together, in the order of the list.
  size_t v = 0, r = 0;
  while (v < g_invalid_lines.size() || r < facts.repeated.size()) {
    if (r == facts.repeated.size() ||
        (v < g_invalid_lines.size() &&
         g_invalid_lines[v].number < facts.repeated[r].number)) {
      Put(InvalidLine(g_invalid_lines[v].number, g_invalid_lines[v].text));
      ++v;
    } else {
      const Repeated& l = facts.repeated[r++];
      Put(RepeatedLine(l.number, l.winner, ItemTag(l.item), ItemText(l.item)));
    }
  }
  for (const std::string& item : facts.list_only)
    Put(ListOnlyLine(ItemTag(item), ItemText(item)));

  counts.list_only = facts.list_only.size();
  counts.invalid = g_invalid_lines.size();
  Put(CountsLine(counts));
}

}  // namespace

void RunPreview(const PreviewOptions& options) {
  FindHomeDir();
  RunFiles files;
  files.access = AreaFileAccess::kReadOnly;
  files.list_named = options.list_named;
  files.list_name = options.list_name;
  OpenRunFiles(files);

  LoadAreaIndex();
  ListInit();
  ListLineHooks hooks;
  hooks.invalid_line = KeepInvalidLine;
  hooks.area_line = KeepAreaLine;
  ReadListLines(hooks);
  CompareEntries();
  BlockClose(AreaRecordFile);
  const ListFacts facts = SortAreaLines();
  ListFree();

  WriteReport(options.tsv, facts);
  OutFlush();
  EndRun(0);
}
