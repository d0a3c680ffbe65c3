// The lines of the preview's report, as UTF-8 text for standard output.
//
// Every byte that comes from a file is shown as its glyph in the code page in
// effect, the line controls too (BEL as •, BS as ◘, LF as ◙, CR as ♪), so
// that each line stays one line and nothing reaches a terminal as a control
// sequence.
// Lines end in LF.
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

enum class EntryStatus { kChanged, kSame, kAbsent };

struct ReportCounts {
  uint64_t changed = 0, same = 0, absent = 0, list_only = 0, invalid = 0;
};

// Each adds its line, LF included, to the end of `out`.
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
