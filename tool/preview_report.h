// The lines of the preview's report, as UTF-8 text for standard output.
//
// Every byte that comes from a file is shown as its glyph in the code page in
// effect, the line controls too (BEL as •, BS as ◘, LF as ◙, CR as ♪), so
// that each line stays one line and nothing reaches a terminal as a control
// sequence.
// Lines end as the system's text files do (kOutLineEnd: CR LF on Windows,
// LF elsewhere).
//
//   changed TAG: OLD -> NEW             one line per index entry, in index
//   same TAG: DESC                      order (NEW as it would be stored)
//   absent TAG
//   invalid line N: LINE                list lines that are skipped or lose,
//   repeated line N (line M wins): TAG: DESC       in line order
//   not shown: C more invalid lines, from line N on    past the first 65,535
//   list-only TAG: DESC                 list areas no index entry has
//   summary: C changed, S same, A absent, L list-only, I invalid lines
//
// With --tsv, the entries alone: STATUS TAB TAG TAB OLD TAB NEW LF, NEW empty
// for absent; in the fields TAB, CR, LF and backslash are \t, \r, \n and \\.
#ifndef DO_ZOZE_TOOL_PREVIEW_REPORT_H_
#define DO_ZOZE_TOOL_PREVIEW_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/short_string.h"
#include "tool/preview_invalid_lines.h"

enum class EntryStatus { kChanged, kSame, kAbsent };

struct ReportCounts {
  uint64_t changed = 0, same = 0, absent = 0, list_only = 0, invalid = 0;
};

// What the preview found for an index entry.
struct EntryResult {
  EntryStatus status;
  ShortString<20> tag;
  ShortString<50> old_description;
  ShortString<50> new_description;  // as it would be stored
};

// What the preview knows of each list item, by position from 1: its line,
// the position of the first item of its key (its own when it is the first),
// and whether an index entry finds it.
struct ItemFacts {
  uint64_t line;
  uint16_t first;
  bool carried;
};

// The report's three parts, each line handed to `put` (OutWrite in the
// preview) as it is made; each looks at the break after every line.
using ReportPut = void (*)(std::string_view line);
// The entries, in index order, as lines or (tsv) as --tsv lines; adds them
// to `counts`.
void WriteEntryLines(const std::vector<EntryResult>& entries, bool tsv,
                     ReportCounts& counts, ReportPut put);
// The lines that are skipped or lose, in line order: the invalid lines
// (those kept, then the one line for the rest) and the items that repeat an
// earlier item's key, two runs that are each in line order already. Items
// are read from the description list (`items[k]` is item k + 1).
void WriteSkippedLines(const std::vector<ItemFacts>& items,
                       const InvalidLines& invalid, ReportPut put);
// The first item of each key that no entry finds; adds them to `counts`.
void WriteListOnlyLines(const std::vector<ItemFacts>& items,
                        ReportCounts& counts, ReportPut put);

// Each adds its line, its line end included, to the end of `out`.
void AppendEntryLine(std::string& out, EntryStatus status, std::string_view tag,
                     std::string_view old_description,
                     std::string_view new_description);
void AppendEntryTsvLine(std::string& out, EntryStatus status,
                        std::string_view tag, std::string_view old_description,
                        std::string_view new_description);
void AppendInvalidLine(std::string& out, uint64_t number,
                       std::string_view line);
// The invalid lines past those shown: `count` of them, the first on line
// `first`.
void AppendUnkeptInvalidLines(std::string& out, uint64_t count,
                              uint64_t first);
void AppendRepeatedLine(std::string& out, uint64_t number, uint64_t winner,
                        std::string_view tag, std::string_view description);
void AppendListOnlyLine(std::string& out, std::string_view tag,
                        std::string_view description);
void AppendCountsLine(std::string& out, const ReportCounts& counts);

#endif  // DO_ZOZE_TOOL_PREVIEW_REPORT_H_
