// The start-up steps that do_zoze and the preview share, in their order: the
// home directory from KAVOLIN, the two area files, the list file, and the
// memory for the area index.
//
// Each check that fails writes its one line on the console and ends the run
// with status 1. Nothing has been written to any file by then, and the
// checks run in a fixed order: the first failure is the one reported.
#ifndef DO_ZOZE_TOOL_RUN_START_H_
#define DO_ZOZE_TOOL_RUN_START_H_

#include <string_view>

// The status of the orderly ends: the run did not do its job, and a script
// or a scheduler must be able to tell.
constexpr int kOrderlyEndStatus = 1;

enum class AreaFileAccess {
  kUpdate,    // read and written: a read-only file is refused
  kReadOnly,  // only read: a read-only file is fine
};

struct RunFiles {
  AreaFileAccess access = AreaFileAccess::kUpdate;
  bool list_named = false;      // a list-file name was given,
  std::string_view list_name;   // this one; else FILEBONE.NA
};

// HomeDir from KAVOLIN: its first 80 bytes, with a backslash behind them
// unless they are empty or already end in one (cut to 80 again). Writes
// nothing.
void FindHomeDir();

// Opens HomeDir + "AREAFILE.KVX" and HomeDir + "AREAFILE.KV", then the list
// file (its name unchanged, else behind HomeDir), checks that the largest
// free block holds the area index, and allocates IndexTable.
//   "Cannot open " HomeDir NAME          an area file
//   "Cannot find " NAME " file"          the list (its name upper-cased)
//   "Not enough memory left for area index"
void OpenRunFiles(const RunFiles& files);

#endif  // DO_ZOZE_TOOL_RUN_START_H_
