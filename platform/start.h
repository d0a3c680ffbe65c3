// Start-up of the platform services, first thing in the run.
//
// PlatformStart is the same on every system (start.cc); each system
// provides SystemStart (start_posix.cc, start_windows.cc).
#ifndef DO_ZOZE_PLATFORM_START_H_
#define DO_ZOZE_PLATFORM_START_H_

// The system's own start-up, then the console on standard error and the
// command line. Any allocation that fails from here on ends the run with
// error 203.
void PlatformStart(int argc, char** argv);

// What only the system does: standard input, output and error stay closed
// if they were, but their numbers (on Windows, their handle values) are
// never given to a file the tool opens; and on POSIX SIGPIPE and SIGXFSZ
// are ignored, so that a closed console shows as EPIPE and a file-size
// limit as EFBIG in the error report rather than a silent end (Windows
// reports ERROR_NO_DATA by itself and has no file-size limit).
void SystemStart();

#endif  // DO_ZOZE_PLATFORM_START_H_
