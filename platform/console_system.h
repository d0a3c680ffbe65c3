// The steps of console writing that each system does its own way
// (console_posix.cc, console_windows.cc). console.cc does the rest: the
// break, the glyphs, the line ends.
#ifndef DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_
#define DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_

#include <cstdint>
#include <string_view>

// Bytes that are already the console's (glyphs, line ends) handed to the
// system in one write. A failed write ends the run through the error
// report.
void ConsoleEmit(std::string_view bytes);
// The attribute as the console shows it (an SGR sequence, a console
// attribute), or nothing where it shows none.
void ConsoleSetAttribute(uint8_t attr);
// The screen blanked in the current attribute, the cursor at the top left,
// or nothing where there is no screen.
void ConsoleClear();

#endif  // DO_ZOZE_PLATFORM_CONSOLE_SYSTEM_H_
