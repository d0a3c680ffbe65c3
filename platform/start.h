// Start-up of the platform services, first thing in the run.
#ifndef DO_ZOZE_PLATFORM_START_H_
#define DO_ZOZE_PLATFORM_START_H_

// Console on standard error, the command line, and on POSIX SIGPIPE and
// SIGXFSZ ignored so that a closed console shows as EPIPE and a file-size
// limit as EFBIG in the error report rather than a silent end (Windows
// reports ERROR_NO_DATA by itself and has no file-size limit). Any
// allocation that fails from here on ends the run with error 203. Standard
// input, output and error stay closed if they were, but their numbers (on
// Windows, their handle values) are never given to a file the tool opens.
void PlatformStart(int argc, char** argv);

#endif  // DO_ZOZE_PLATFORM_START_H_
