/*
 * Holds the single definitions behind the header's externs, shared by the run's steps.
 */
#include "tool/run_state.h"

ShortString<80> HomeDir;
BlockFile AreaIndexFile;
BlockFile AreaRecordFile;
TextFile ListFile;
