// The two ways a run ends.
//
// FatalError writes "Error NNN at LOCATION." CR LF to standard output, NNN
// the whole code in three digits at least (leading zeros), and ends the
// run with the code as its exit status. In do_zoze that report is all
// that standard output ever carries; do_zoze_preview also writes its
// report, --help and --version there.
// LOCATION is `what`, a space and `object` when one is given, e.g.
// "read AREAFILE.KV" or "console write". On a screen the console first ends
// a line that its last text left open, so that the report stands on a line
// of its own. A break while the report waits (standard output a pipe nobody
// reads) ends the run as a break.
//
// Both are the same on every system (fatal_error.cc), built on the steps
// of fatal_error_system.h.
#ifndef DO_ZOZE_PLATFORM_FATAL_ERROR_H_
#define DO_ZOZE_PLATFORM_FATAL_ERROR_H_

#include <string_view>

// The tool's own error numbers; every other number is the system's.
constexpr int kErrorShortRead = 100;
constexpr int kErrorShortWrite = 101;
constexpr int kErrorNoMemory = 203;
constexpr int kErrorBadRelease = 204;

[[noreturn]] void FatalError(int code, std::string_view what,
                             std::string_view object = {});

// Ends the run with `status`, leaving the console in its own colours.
// Nothing that is still buffered (standard output's) is written.
[[noreturn]] void EndRun(int status);

#endif  // DO_ZOZE_PLATFORM_FATAL_ERROR_H_
