#include "tool/preview_report.h"

#include "platform/code_page.h"

namespace {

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
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    switch (ch) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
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
  if (status == EntryStatus::kChanged) {
    out += ": ";
    AppendGlyphText(out, old_description);
    out += " -> ";
    AppendGlyphText(out, new_description);
  } else if (status == EntryStatus::kSame) {
    out += ": ";
    AppendGlyphText(out, new_description);
  }
  out += '\n';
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
  if (status != EntryStatus::kAbsent) out += TsvField(new_description);
  out += '\n';
}

void AppendInvalidLine(std::string& out, uint64_t number,
                       std::string_view line) {
  out += "invalid line ";
  AppendNumber(out, number);
  out += ": ";
  AppendGlyphText(out, line);
  out += '\n';
}

void AppendUnkeptInvalidLines(std::string& out, uint64_t count,
                              uint64_t first) {
  out += "not shown: ";
  AppendNumber(out, count);
  out += " more invalid lines, from line ";
  AppendNumber(out, first);
  out += " on\n";
}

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
  out += '\n';
}

void AppendListOnlyLine(std::string& out, std::string_view tag,
                        std::string_view description) {
  out += "list-only ";
  AppendGlyphText(out, tag);
  out += ": ";
  AppendGlyphText(out, description);
  out += '\n';
}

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
  out += " invalid lines\n";
}
