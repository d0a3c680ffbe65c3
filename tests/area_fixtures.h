// Byte-by-byte builders for area index entries, area records and homes, so
// that tests state their fixtures in the file format itself.
#ifndef DO_ZOZE_TESTS_AREA_FIXTURES_H_
#define DO_ZOZE_TESTS_AREA_FIXTURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tool_runner.h"

// One 26-byte index entry: the tag's length byte (given, or the tag's own
// length), its bytes, zero fill to byte 20, the offset little-endian at
// 21-24, and `spare` in byte 25.
std::string IndexEntryBytes(const std::string& tag, int32_t offset,
                            int length_byte = -1, uint8_t spare = 0);

// One 724-byte record whose description field holds `description` (length
// byte and text), every other byte a pattern derived from `seed`, so that any
// byte that changes where it must not shows up.
std::string RecordBytes(const std::string& description, uint8_t seed);

// What a record must be after its description is set to `text`: byte 24 the
// new length (at most 50), the new characters from byte 25, all else as in
// `record`.
std::string WithDescription(std::string record, const std::string& text);

// One area line of a list: "Area", the tag, "0", "!", the description,
// CR LF.
std::string ListLine(const std::string& tag, const std::string& description);

struct Area {
  std::string tag;
  std::string old_description;
};

// A home directory with AREAFILE.KVX and AREAFILE.KV for `areas`, records
// laid out one after another from byte 0, and FILEBONE.NA holding `list`.
struct Home {
  TempDir dir;
  std::string index;    // AREAFILE.KVX as written
  std::string records;  // AREAFILE.KV as written
  std::string kvx() const { return dir / "AREAFILE.KVX"; }
  std::string kv() const { return dir / "AREAFILE.KV"; }
  std::string list() const { return dir / "FILEBONE.NA"; }
};
void BuildHome(Home& home, const std::vector<Area>& areas,
               const std::string& list);

// Run options for a home: KAVOLIN set to it, the home as working directory.
RunOptions OptionsFor(const Home& home);

// The console text of the start of every run that gets as far as the files,
// in plain mode: banner, notice and the "Using" line for `home_dir`.
std::string PlainBanner(const std::string& home_dir);

// The rest of a run's console text in plain mode, piece by piece. Texts are
// given as the console shows them (UTF-8 glyphs), not as code page 437.
// The list's status line: "■ Reading " + `shown` + " file", CR LF.
std::string ReadingLine(const std::string& shown = "FILEBONE.NA");
// CR, "■ Updating area descriptions", CR LF.
std::string UpdatingLine();
// One area of the progress display: the tag, then for a found area " -> "
// and the description, then CR, 79 spaces and CR.
std::string ProgressNotFound(const std::string& tag);
std::string ProgressFound(const std::string& tag,
                          const std::string& description);
// "■ " + `changed` + " FILEBONE areas found and changed", CR LF.
std::string SummaryLine(int changed);

#endif  // DO_ZOZE_TESTS_AREA_FIXTURES_H_
