#include "tool/preview_report.h"

#include "platform/cp437.h"

namespace {

const char* StatusWord(EntryStatus status) {
  switch (status) {
    case EntryStatus::kChanged: return "changed";
    case EntryStatus::kSame: return "same";
    case EntryStatus::kAbsent: return "absent";
  }
  return "";
}

std::string Number(uint64_t n) { return std::to_string(n); }

}  // namespace

std::string EntryLine(EntryStatus status, std::string_view tag,
                      std::string_view old_description,
                      std::string_view new_description) {
  std::string line = std::string(StatusWord(status)) + " " + GlyphText(tag);
  if (status == EntryStatus::kChanged)
    line += ": " + GlyphText(old_description) + " -> " +
            GlyphText(new_description);
  else if (status == EntryStatus::kSame)
    line += ": " + GlyphText(new_description);
  return line + "\n";
}

std::string EntryTsvLine(EntryStatus status, std::string_view tag,
                         std::string_view old_description,
                         std::string_view new_description) {
  return std::string(StatusWord(status)) + "\t" + TsvField(tag) + "\t" +
         TsvField(old_description) + "\t" +
         (status == EntryStatus::kAbsent ? "" : TsvField(new_description)) +
         "\n";
}

std::string InvalidLine(uint64_t number, std::string_view line) {
  return "invalid line " + Number(number) + ": " + GlyphText(line) + "\n";
}

std::string RepeatedLine(uint64_t number, uint64_t winner,
                         std::string_view tag, std::string_view description) {
  return "repeated line " + Number(number) + " (line " + Number(winner) +
         " wins): " + GlyphText(tag) + ": " + GlyphText(description) + "\n";
}

std::string ListOnlyLine(std::string_view tag, std::string_view description) {
  return "list-only " + GlyphText(tag) + ": " + GlyphText(description) + "\n";
}

std::string CountsLine(const ReportCounts& c) {
  return "summary: " + Number(c.changed) + " changed, " + Number(c.same) +
         " same, " + Number(c.absent) + " absent, " + Number(c.list_only) +
         " list-only, " + Number(c.invalid) + " invalid lines\n";
}

std::string TsvField(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    switch (ch) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += Cp437Glyph(static_cast<uint8_t>(ch));
    }
  }
  return out;
}
