/*
 * Builds the preview's report line by line and hands each finished line to the caller's put
 * function. The Append functions add one complete line to a string; the Write functions walk the
 * results, pick the Append function that fits, and reuse one string that PutLine empties. Text
 * from files becomes glyphs on the way, with TsvField adding escapes for tab-separated output.
 * Entries and list-only items are counted as they are written, while the count of invalid lines is
 * only read here.
 */
#include "tool/preview_report.h"

#include "platform/code_page.h"
#include "platform/run.h"
#include "platform/standard_output.h"
#include "platform/system.h"
#include "text/description_list.h"
#include "tool/description_lookup.h"

namespace {

// There is no default case, so that a compiler can warn when a new status is left out.
const char* StatusWord(EntryStatus status) {
  switch (status) {
    case EntryStatus::kChanged: return "changed";
    case EntryStatus::kSame: return "same";
    case EntryStatus::kAbsent: return "absent";
  }
  return "";
}

void AppendNumber(std::string& out, uint64_t n) { out += std::to_string(n); }

// A field of a --tsv line: glyphs, with the four escapes.
std::string TsvField(std::string_view bytes) {
  std::string out;
  // Three bytes for each input byte is room for a glyph such as • in UTF-8; the string still grows
  // if more is needed.
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    switch (ch) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      // Escaped too, so that a backslash followed by t in the text comes out as \\t and cannot be
      // taken for a tab.
      case '\\': out += "\\\\"; break;
      // char may be signed; without the cast a byte such as E1h could arrive as a negative number.
      default: out += CodePageGlyph(static_cast<uint8_t>(ch));
    }
  }
  return out;
}

}  // namespace

void AppendEntryLine(std::string& out, EntryStatus status, std::string_view tag,
                     std::string_view old_description,
                     std::string_view new_description) {
  out += StatusWord(status);
  out += ' ';
  AppendGlyphText(out, tag);
  // An absent entry fits neither branch, so its line ends after the tag.
  if (status == EntryStatus::kChanged) {
    out += ": ";
    AppendGlyphText(out, old_description);
    out += " -> ";
    AppendGlyphText(out, new_description);
  } else if (status == EntryStatus::kSame) {
    out += ": ";
    AppendGlyphText(out, new_description);
  }
  out += kOutLineEnd;
}

void AppendEntryTsvLine(std::string& out, EntryStatus status,
                        std::string_view tag, std::string_view old_description,
                        std::string_view new_description) {
  out += StatusWord(status);
  out += '\t';
  out += TsvField(tag);
  out += '\t';
  out += TsvField(old_description);
  out += '\t';
  // The tab before this is written in every case, so an absent entry still has four fields, the
  // last one empty.
  if (status != EntryStatus::kAbsent) out += TsvField(new_description);
  out += kOutLineEnd;
}

void AppendInvalidLine(std::string& out, uint64_t number,
                       std::string_view line) {
  out += "invalid line ";
  AppendNumber(out, number);
  out += ": ";
  AppendGlyphText(out, line);
  out += kOutLineEnd;
}

void AppendUnkeptInvalidLines(std::string& out, uint64_t count,
                              uint64_t first) {
  out += "not shown: ";
  AppendNumber(out, count);
  out += " more invalid lines, from line ";
  AppendNumber(out, first);
  out += " on";
  out += kOutLineEnd;
}

// Both number and winner are lines of the list file, not item positions.
void AppendRepeatedLine(std::string& out, uint64_t number, uint64_t winner,
                        std::string_view tag, std::string_view description) {
  out += "repeated line ";
  AppendNumber(out, number);
  out += " (line ";
  AppendNumber(out, winner);
  out += " wins): ";
  AppendGlyphText(out, tag);
  out += ": ";
  AppendGlyphText(out, description);
  out += kOutLineEnd;
}

void AppendListOnlyLine(std::string& out, std::string_view tag,
                        std::string_view description) {
  out += "list-only ";
  AppendGlyphText(out, tag);
  out += ": ";
  AppendGlyphText(out, description);
  out += kOutLineEnd;
}

// Counts of zero are written as well, so the line keeps the same form.
void AppendCountsLine(std::string& out, const ReportCounts& c) {
  out += "summary: ";
  AppendNumber(out, c.changed);
  out += " changed, ";
  AppendNumber(out, c.same);
  out += " same, ";
  AppendNumber(out, c.absent);
  out += " absent, ";
  AppendNumber(out, c.list_only);
  out += " list-only, ";
  AppendNumber(out, c.invalid);
  out += " invalid lines";
  out += kOutLineEnd;
}

namespace {

// Hands on the line and empties it for the next.
void PutLine(std::string& line, ReportPut put) {
  // The stop is polled between lines, before this one is handed on. put gets a view of line, so it
  // must be done with the text when it returns: clear() empties it.
  PollStop();
  put(line);
  line.clear();
}

// The next item at or after index k that repeats an earlier item's key;
// items.size() when there is none.
size_t NextRepeated(const std::vector<ItemFacts>& items, size_t k) {
  while (k < items.size() && items[k].first == k + 1) ++k;
  // first counts from 1 and k from 0, so an item that is the first of its key has first == k + 1.
  // With first values 1, 2, 1, 4, a search from 0 returns 2, and one from 3 returns 4, the size.
  return k;
}

// Marks a run that has ended. As the largest value it loses each comparison with a real line
// number, so the other run goes on alone.
constexpr uint64_t kNoLine = UINT64_MAX;

}  // namespace

void WriteEntryLines(const std::vector<EntryResult>& entries, bool tsv,
                     ReportCounts& counts, ReportPut put) {
  std::string line;
  for (const EntryResult& e : entries) {
    switch (e.status) {
      case EntryStatus::kChanged: ++counts.changed; break;
      case EntryStatus::kSame: ++counts.same; break;
      case EntryStatus::kAbsent: ++counts.absent; break;
    }
    (tsv ? AppendEntryTsvLine : AppendEntryLine)(
        line, e.status, e.tag.view(), e.old_description.view(),
        e.new_description.view());
    PutLine(line, put);
  }
}

// The invalid lines' run ends in the line for those not kept, whose first
// comes after every kept one.
void WriteSkippedLines(const std::vector<ItemFacts>& items,
                       const InvalidLines& invalid, ReportPut put) {
  std::string line;
  KeptInvalidLineCursor cursor;
  // Read only while more_kept; zeroed, since the link-time optimiser cannot
  // see that and warns.
  KeptInvalidLine kept{};
  bool more_kept = NextKeptInvalidLine(invalid, cursor, kept);
  // A first_unkept of 0 means that every invalid line was kept, so no closing line is due.
  bool unkept = invalid.first_unkept != 0;
  size_t k = NextRepeated(items, 0);
  for (;;) {
    const uint64_t invalid_at =
        more_kept ? kept.number : unkept ? invalid.first_unkept : kNoLine;
    const uint64_t repeated_at = k < items.size() ? items[k].line : kNoLine;
    if (invalid_at == kNoLine && repeated_at == kNoLine) return;
    if (invalid_at < repeated_at && more_kept) {
      AppendInvalidLine(line, kept.number, kept.text);
      more_kept = NextKeptInvalidLine(invalid, cursor, kept);
    } else if (invalid_at < repeated_at) {
      // count includes the kept lines, so those are taken off: with 65,535 shown, a count of
      // 65,540 gives 5.
      AppendUnkeptInvalidLines(line, invalid.count - kShownInvalidLines,
                               invalid.first_unkept);
      // Makes invalid_at kNoLine from the next round on, without which this line would come again
      // and the loop would not end.
      unkept = false;
    } else {
      // Items are read in ascending positions, so each ListGet takes one
      // step.
      const Str255 stored = ListGet(static_cast<uint16_t>(k + 1));
      const ItemParts item = SplitItem(stored);
      // first is a position from 1, so the winner's facts are at index first - 1.
      AppendRepeatedLine(line, items[k].line, items[items[k].first - 1].line,
                         item.tag, item.description);
      k = NextRepeated(items, k + 1);
    }
    PutLine(line, put);
  }
}

void WriteListOnlyLines(const std::vector<ItemFacts>& items,
                        ReportCounts& counts, ReportPut put) {
  std::string line;
  for (size_t k = 0; k < items.size(); ++k) {
    // Repeats are left out because WriteSkippedLines reports them; carried is therefore read only
    // on the first item of a key.
    if (items[k].first != k + 1 || items[k].carried) continue;
    const Str255 stored = ListGet(static_cast<uint16_t>(k + 1));
    const ItemParts item = SplitItem(stored);
    AppendListOnlyLine(line, item.tag, item.description);
    PutLine(line, put);
    ++counts.list_only;
  }
}
