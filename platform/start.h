// Start-up of the platform services, first thing in the run.
//
// PlatformStart is the same on every system (start.cc); the steps it runs
// are each system's own (start_system.h).
#ifndef DO_ZOZE_PLATFORM_START_H_
#define DO_ZOZE_PLATFORM_START_H_

// The system's own start-up, then the console on standard error and the
// command line. Any allocation that fails from here on ends the run with
// error 203.
void PlatformStart(int argc, char** argv);

#endif  // DO_ZOZE_PLATFORM_START_H_
