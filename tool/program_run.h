// The tool's main sequence: banner, home directory, the three files, the
// memory for the index, then the index load, the list read and the update
// pass, in that order.
//
// Every end it takes itself (a home directory too long, a file that cannot
// be opened or found, too little memory) writes one line and ends the run
// with status 1, before any file has been written. From the allocation on,
// the run either completes or ends through the error report.
#ifndef DO_ZOZE_TOOL_PROGRAM_RUN_H_
#define DO_ZOZE_TOOL_PROGRAM_RUN_H_

// The whole run; never returns.
[[noreturn]] void RunProgram();

#endif  // DO_ZOZE_TOOL_PROGRAM_RUN_H_
