// The keyboard break: Ctrl-C (SIGINT on POSIX; Ctrl-C and Ctrl-Break on
// Windows).
//
// The system's handler only raises a flag; the run ends where the tool looks
// at it (PollBreak, console.h), so a record being written is always finished
// first. Where the tool would otherwise never look, in a read that waits for
// a pipe or a terminal that sends nothing, or in a console or standard-output
// write that waits for a pipe nobody reads or a stopped terminal, the break
// ends the wait: the call returns early and its caller looks at the flag
// (file_io.h, console.h). Record writes are never cut short.
//
// Each system provides BreakStart and BreakRaised (keyboard_break_posix.cc,
// keyboard_break_windows.cc), and with them its read and writes that a break
// can end, for platform/ alone (keyboard_break_posix.h,
// keyboard_break_windows.h).
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_H_

// Installs the handler; once, at the start of the run, on the thread that
// does all the reading.
void BreakStart();

// Whether a break has come.
bool BreakRaised();

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_H_
