/*
 * Builds the homes the end-to-end tests run on and the console text they compare with. BuildHome
 * writes the files and keeps the same bytes in Home, so OldRecord answers from memory while
 * RecordNow rereads the disk. The text helpers build on each other: ConsoleUpTo joins the banner,
 * reading line, heading and progress.
 */
#include "tests/support/area_fixtures.h"

#include <cstdio>

std::string PatternRecordBytes(const std::string& description, uint8_t seed) {
  std::string r(kRecordBytes, '\0');
  // Seed 1 starts 32, 39, 46; the next seed's bytes lie 31 higher, modulo 256, so neighbouring
  // records differ at every pattern byte.
  for (size_t i = 0; i < r.size(); ++i)
    r[i] = static_cast<char>((seed * 31 + i * 7 + 1) & 0xFF);
  return WithDescription(r, description);
}

void BuildHome(Home& home, const std::vector<Area>& areas,
               const std::string& list) {
  home.index.clear();
  home.records.clear();
  uint8_t seed = 1;
  for (const Area& a : areas) {
    // The entry takes the size before its record is appended, which is that record's offset: 0,
    // 724, 1448.
    home.index +=
        IndexEntryBytes(a.tag, static_cast<int32_t>(home.records.size()));
    home.records += PatternRecordBytes(a.old_description, seed++);
  }
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.kv(), home.records);
  WriteFileBytes(home.list(), list);
}

std::string OldRecord(const Home& home, size_t k) {
  return home.records.substr(k * kRecordBytes, kRecordBytes);
}

std::string RecordNow(const Home& home, size_t k) {
  // substr throws std::out_of_range if the file now ends before record k, and returns fewer bytes
  // if it ends inside it.
  return ReadFileBytes(home.kv()).substr(k * kRecordBytes, kRecordBytes);
}

void WriteEmptyAreaFiles(const std::string& prefix) {
  WriteFileBytes(prefix + "AREAFILE.KVX", "");
  WriteFileBytes(prefix + "AREAFILE.KV", "");
}

RunOptions OptionsFor(const Home& home) { return OptionsFor(home.dir); }

RunOptions OptionsFor(const TempDir& home) { return OptionsFor(home, home); }

RunOptions OptionsFor(const TempDir& home, const TempDir& cwd) {
  RunOptions o;
  o.env["KAVOLIN"] = home.path;
  o.cwd = cwd.path;
  return o;
}

std::string HomeDirShown(const TempDir& home) { return home.path + "\\"; }

std::string HomeDirShown(const Home& home) { return HomeDirShown(home.dir); }

std::string WithHomeDir(std::string message, const std::string& home_dir) {
  // Only the first % is replaced, so one inside home_dir stays.
  if (size_t at = message.find('%'); at != std::string::npos)
    message.replace(at, 1, home_dir);
  return message;
}

std::string PlainBanner(const std::string& home_dir) {
  std::string s =
      "\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA file.\r\n"
      "Writes the area list's descriptions into the file areas of "
      "AREAFILE.KV.\n\r\r\n";
  if (!home_dir.empty()) s += "Using " + home_dir + "\n\r\r\n";
  return s;
}

std::string ReadingLine(const std::string& shown) {
  return "\u25A0 Reading " + shown + " file\r\n";
}

std::string UpdatingLine() { return "\r\u25A0 Updating area descriptions\r\n"; }

std::string ProgressNotFound(const std::string& tag) {
  // The spaces blank out the text on the same console line, and the last CR returns to its start.
  return tag + "\r" + std::string(79, ' ') + "\r";
}

std::string ProgressFound(const std::string& tag,
                          const std::string& description) {
  return ProgressNotFound(tag + " -> " + description);
}

std::string SummaryLine(int changed) {
  return "\u25A0 " + std::to_string(changed) +
         " FILEBONE areas found and changed\r\n";
}

std::string ConsoleUpTo(const Home& home, const std::string& progress,
                        const std::string& shown) {
  return PlainBanner(HomeDirShown(home)) + ReadingLine(shown) + UpdatingLine() +
         progress;
}

std::string ErrorReportLine(int code, const std::string& location) {
  char digits[8];
  // Padded to three digits: 5 gives 005.
  snprintf(digits, sizeof digits, "%03d", code);
  return "Error " + std::string(digits) + " at " + location + ".\r\n";
}
