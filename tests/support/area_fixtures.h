// Fixtures for the end-to-end tests: homes built in the file formats
// themselves (through testdata/area_format), the options that run the tool
// on them, and the console text a run must show.
#ifndef DO_ZOZE_TESTS_SUPPORT_AREA_FIXTURES_H_
#define DO_ZOZE_TESTS_SUPPORT_AREA_FIXTURES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testdata/area_format.h"
#include "tests/support/tool_runner.h"

// One 724-byte record whose description field holds `description` (length
// byte and text), every other byte a pattern derived from `seed`, so that any
// byte that changes where it must not shows up.
std::string PatternRecordBytes(const std::string& description, uint8_t seed);

struct Area {
  std::string tag;
  std::string old_description;
};

// A home directory with AREAFILE.KVX and AREAFILE.KV for `areas`, records
// (PatternRecordBytes, seeds 1, 2, ...) laid out one after another from
// byte 0, and FILEBONE.NA holding `list`.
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

// The record of area k (from 0) as BuildHome wrote it, and as AREAFILE.KV
// holds it now.
std::string OldRecord(const Home& home, size_t k);
std::string RecordNow(const Home& home, size_t k);

// Empty AREAFILE.KVX and AREAFILE.KV at `prefix` + their names: enough for a
// run to get past the area file checks.
void WriteEmptyAreaFiles(const std::string& prefix);

// Run options for a home: KAVOLIN set to it, the home (or `cwd`) as working
// directory.
RunOptions OptionsFor(const Home& home);
RunOptions OptionsFor(const TempDir& home);
RunOptions OptionsFor(const TempDir& home, const TempDir& cwd);

// The home directory as a run shows it and names its files: KAVOLIN with a
// backslash behind it.
std::string HomeDirShown(const TempDir& home);
std::string HomeDirShown(const Home& home);

// `message` with its "%", if any, replaced by `home_dir`.
std::string WithHomeDir(std::string message, const std::string& home_dir);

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

// A plain run's console on `home` with a list that holds no invalid line,
// up to `progress`: banner, the status line for `shown`, the pass's heading
// and `progress`. A whole run's adds its SummaryLine.
std::string ConsoleUpTo(const Home& home, const std::string& progress,
                        const std::string& shown = "FILEBONE.NA");

// The error report's line for `code` at `location` ("Error 101 at write
// AREAFILE.KV.", CR LF), which a run that ends through it writes to
// standard output.
std::string ErrorReportLine(int code, const std::string& location);

#endif  // DO_ZOZE_TESTS_SUPPORT_AREA_FIXTURES_H_
