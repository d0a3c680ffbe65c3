// The pieces of FatalError and EndRun (fatal_error.cc), platform/'s own.
// Each system provides ExitProcessWith (fatal_error_<system>.cc); the
// report's format is the same everywhere (fatal_error.cc).
#ifndef DO_ZOZE_PLATFORM_FATAL_ERROR_SYSTEM_H_
#define DO_ZOZE_PLATFORM_FATAL_ERROR_SYSTEM_H_

#include <cstddef>
#include <string_view>

// Ends the process with `status` at once: _exit on POSIX, which keeps its
// low eight bits; ExitProcess on Windows, which keeps the whole number.
[[noreturn]] void ExitProcessWith(int status);

// The report's bytes, built without the heap since running out of it is
// reported too; a location too long for the buffer is cut, the ".", CR and
// LF never. Returns the length.
constexpr size_t kErrorReportSize = 256;
size_t FormatErrorReport(char (&out)[kErrorReportSize], int code,
                         std::string_view what, std::string_view object);

#endif  // DO_ZOZE_PLATFORM_FATAL_ERROR_SYSTEM_H_
