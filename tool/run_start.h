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

// Ends the run with its one line when the program runs set-user-ID,
// set-group-ID or with file capabilities, before anything is opened:
// `program` would read and write files with rights that are not its
// user's. The line names what it found (RightsNotOwn, platform/system.h):
//   PROGRAM " will not run " WHAT
// WHAT "set-user-ID", "set-group-ID", "set-user-ID and set-group-ID" or
// "with file capabilities".
void RefuseSetId(std::string_view program);

// HomeDir from KAVOLIN, with a backslash behind it unless it is empty or
// already ends in one. Writes nothing, unless that does not fit in HomeDir's
// 80 bytes: a value of more than 80 bytes, or of 80 that does not end in a
// backslash. Cut, the name would be another place (a parent directory, or a
// file name glued to part of one), so the run ends instead:
//   "Home directory too long: KAVOLIN and a closing backslash must fit in "
//   "80 bytes"
void FindHomeDir();

// Opens HomeDir + "AREAFILE.KVX" and locks it (do_zoze alone, the preview
// shared with other previews, until the process ends), then HomeDir +
// "AREAFILE.KV", then the list file (its name unchanged, else behind
// HomeDir), checks that the largest free block holds the area index, and
// allocates IndexTable.
//   "Cannot open " HomeDir NAME          an area file
//   "AREAFILE.KV is open in another program"   do_zoze: a lock or a program
//                                        keeps it from having the file alone
//   "AREAFILE.KV is being updated by do_zoze"  the preview: do_zoze's lock
//   "Cannot find " NAME " file"          the list (its name upper-cased)
//   "Not enough memory left for area index"
void OpenRunFiles(const RunFiles& files);

#endif  // DO_ZOZE_TOOL_RUN_START_H_
