// The steps of PlatformStart (start.cc), platform/'s own: each system
// provides them (start_<system>.cc, environment_<system>.cc,
// console_<system>.cc). Nothing above platform/ calls them; a harness that
// stands in for PlatformStart (a unit test, a fuzzer) may.
#ifndef DO_ZOZE_PLATFORM_START_SYSTEM_H_
#define DO_ZOZE_PLATFORM_START_SYSTEM_H_

#include <cstdint>

// What only the system does: standard input, output and error stay closed
// if they were, but their numbers (on Windows, their handle values) are
// never given to a file the tool opens; and on POSIX SIGPIPE and SIGXFSZ
// are ignored, so that a closed console shows as EPIPE and a file-size
// limit as EFBIG in the error report rather than a silent end (Windows
// reports ERROR_NO_DATA by itself and has no file-size limit).
void SystemStart();

// What the file calls keep for the whole run (file_io_<system>.cc): on
// POSIX the file-size limit, read once here for FileSizeLimit; nothing on
// Windows.
void FileStart();

// Keeps the command line for ArgCount and Arg. `argc` and `argv` are main's;
// a system with a command line of its own may take it from there instead.
void EnvironmentStart(int argc, char** argv);

// Picks the console's mode for `handle`, a system handle (a descriptor on
// POSIX, a HANDLE on Windows; standard error in the tool), and installs the
// Ctrl-C handler.
void ConsoleStart(intptr_t handle);

#endif  // DO_ZOZE_PLATFORM_START_SYSTEM_H_
