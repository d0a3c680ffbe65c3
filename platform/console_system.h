// The steps of console writing that each system does its own way
// (console_posix.cc, console_windows.cc). console.cc does the rest: the
// break, the glyphs, the line ends.
#ifndef DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_
#define DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_

#include <cstdint>
#include <string_view>

// Bytes that are already the console's (glyphs, line ends) handed to the
// system in one write. A break, also one that comes while the write waits,
// ends the run (PollBreak); a failed write ends it through the error report.
void ConsoleEmit(std::string_view bytes);
// The same, but a failure or a break is only told (false), never acted on:
// for what the error report writes before its own line.
bool ConsoleTryEmit(std::string_view bytes);
// The same after a break, for its "^C" line: written only as far as that
// needs no waiting, a failure ignored.
void ConsoleEmitAfterBreak(std::string_view bytes);
// Whether the console is a screen (a terminal, a console window), where a
// line left open is seen and a message behind it would land on it.
bool ConsoleIsScreen();
// The attribute as the console shows it (an SGR sequence, a console
// attribute), or nothing where it shows none.
void ConsoleSetAttribute(uint8_t attr);
// The screen blanked in the current attribute, the cursor at the top left,
// or nothing where there is no screen.
void ConsoleClear();

#endif  // DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_
