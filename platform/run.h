// How a run starts, stops and ends. Every end ends the process at once
// (SysExit), with the console in its own colours again: no destructor, no
// atexit, and nothing still buffered (standard output's) is written.
#ifndef DO_ZOZE_PLATFORM_RUN_H_
#define DO_ZOZE_PLATFORM_RUN_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

// The tool's own error numbers; every other number is the system's.
constexpr int kErrorShortRead = 100;
constexpr int kErrorShortWrite = 101;
constexpr int kErrorNoMemory = 203;
constexpr int kErrorBadRelease = 204;
constexpr int kBreakStatus = 255;

// The system's start, then the console on standard error. Any allocation
// that fails from here on ends the run with error 203.
void PlatformStart(int argc, char** argv);

// The one place where the stop is looked at. With none asked for it is
// false, and a wait that was cut short is made again. A break: "^C" CR LF,
// written only as far as it goes without waiting, and the end with status
// 255. A lost lease on the file opened alone: that file flushed, then
// error 101 at "lease" of it. Every console call, list line and record
// write calls it first, every wait that was cut short, and any loop that
// runs long without those. While the run is already ending it is true
// instead, and the wait gives up: only a break during the error report
// still ends the run, as a break.
bool PollStop();

[[noreturn]] void EndRun(int status);

// Writes "Error NNN at LOCATION." CR LF to standard output, NNN the whole
// code in three digits at least, and ends the run with the code as its
// status. LOCATION is `what`, a space and `object` when one is given
// ("read AREAFILE.KV", "console write"). On a screen a line that the
// console's last text left open is ended first, so that the report stands
// on its own. do_zoze writes nothing else to standard output; the preview
// writes its report, --help and --version there.
[[noreturn]] void FatalError(int code, std::string_view what,
                             std::string_view object = {});

// FatalError for a failed write or flush: error 101 where it put down less
// (kWroteNothing) or met a full disk or a file-size limit (SysFullDisk),
// else `err` itself.
[[noreturn]] void WriteFailed(int err, std::string_view what,
                              std::string_view object);

// Writes all of `bytes` to a stream (the console, standard output); a write
// cut short goes on with the rest once PollStop is asked. 0, the error of a
// failed write, or kInterrupted where PollStop gave up the wait.
int WriteStream(intptr_t handle, std::string_view bytes);

// What the modules above tell the ends. The file opened alone
// (BlockOpenAlone), until it is closed: the lease's stop flushes it and
// names it. The console's state (console.cc): whether its last text left
// a line open, and the bytes that give a terminal its own colours back,
// empty while none was set.
void SetAloneFile(intptr_t handle, const char* label);
void ForgetAloneFile(intptr_t handle);
void SetConsoleLineOpen(bool open);
void SetConsoleReset(std::string_view bytes);

// The report's bytes, made without the heap since running out of it is
// reported too: a location too long for the buffer is cut, the ".", CR and
// LF never. Returns the length. For the unit tests.
constexpr size_t kErrorReportSize = 256;
size_t FormatErrorReport(char (&out)[kErrorReportSize], int code,
                         std::string_view what, std::string_view object);

#endif  // DO_ZOZE_PLATFORM_RUN_H_
