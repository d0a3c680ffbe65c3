// What the run shares between its steps: the home directory and the three
// files, opened by the program run and used by the passes.
#ifndef DO_ZOZE_TOOL_RUN_STATE_H_
#define DO_ZOZE_TOOL_RUN_STATE_H_

#include "platform/block_file.h"
#include "platform/text_file.h"
#include "text/short_string.h"

// KAVOLIN with a backslash behind it unless it is empty or already ends in
// one; a value that would not fit ends the run instead.
extern ShortString<80> HomeDir;

extern BlockFile AreaIndexFile;   // open from the start to the index load
extern BlockFile AreaRecordFile;  // open to the end of the update pass
extern TextFile ListFile;         // open to the end of the process

#endif  // DO_ZOZE_TOOL_RUN_STATE_H_
