/*
 * Builds the index, records and list of a home directory, and the console text expected of a run.
 * BuildHome makes both area files in memory first, then writes them out, so that the strings left
 * in Home are the bytes on disk. The text builders return single pieces that a test can join in
 * the order of the run.
 */
#include "tests/area_fixtures.h"

#include <algorithm>

std::string IndexEntryBytes(const std::string& tag, int32_t offset,
                            int length_byte, uint8_t spare) {
  std::string e(26, '\0');
  // The length byte is not cut to the 20 characters stored: a tag of 25 gives 25 here.
  e[0] = static_cast<char>(length_byte >= 0 ? length_byte : tag.size());
  for (size_t i = 0; i < tag.size() && i < 20; ++i) e[1 + i] = tag[i];
  uint32_t u = static_cast<uint32_t>(offset);
  for (int i = 0; i < 4; ++i) e[21 + i] = static_cast<char>(u >> (8 * i));
  e[25] = static_cast<char>(spare);
  return e;
}

std::string RecordBytes(const std::string& description, uint8_t seed) {
  std::string r(724, '\0');
  // Neighbouring bytes differ by 7 and records of successive seeds by 31, modulo 256, so a shifted
  // or swapped write shows. Seed 1 starts 32, 39, 46.
  for (size_t i = 0; i < r.size(); ++i)
    r[i] = static_cast<char>((seed * 31 + i * 7 + 1) & 0xFF);
  r = WithDescription(r, description);
  return r;
}

std::string WithDescription(std::string record, const std::string& text) {
  size_t n = std::min<size_t>(text.size(), 50);
  record[24] = static_cast<char>(n);
  // A shorter text leaves the old one's tail in place: three characters change bytes 24 to 27
  // only.
  record.replace(25, n, text.substr(0, n));
  return record;
}

std::string ListLine(const std::string& tag, const std::string& description) {
  return "Area " + tag + " 0 ! " + description + "\r\n";
}

void BuildHome(Home& home, const std::vector<Area>& areas,
               const std::string& list) {
  home.index.clear();
  home.records.clear();
  uint8_t seed = 1;
  for (const Area& a : areas) {
    // The size of the records so far is this record's offset, so the entry must be made before its
    // record is appended: 0, 724, 1448.
    home.index +=
        IndexEntryBytes(a.tag, static_cast<int32_t>(home.records.size()));
    home.records += RecordBytes(a.old_description, seed++);
  }
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.kv(), home.records);
  WriteFileBytes(home.list(), list);
}

RunOptions OptionsFor(const Home& home) {
  RunOptions o;
  o.env["KAVOLIN"] = home.dir.path;
  o.cwd = home.dir.path;
  return o;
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
  // The spaces wipe the line from its start, and stop at 79 so that an 80-column console does not
  // wrap.
  return tag + "\r" + std::string(79, ' ') + "\r";
}

std::string ProgressFound(const std::string& tag,
                          const std::string& description) {
  // The longer text goes in as the tag, so the same wipe follows it.
  return ProgressNotFound(tag + " -> " + description);
}

std::string SummaryLine(int changed) {
  return "\u25A0 " + std::to_string(changed) +
         " FILEBONE areas found and changed\r\n";
}
