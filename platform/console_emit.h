// The one step of console writing that each system does its own way: bytes
// that are already the console's (glyphs, line ends) handed to the system
// in one write. A failed write ends the run through the error report.
#ifndef DO_ZOZE_PLATFORM_CONSOLE_EMIT_H_
#define DO_ZOZE_PLATFORM_CONSOLE_EMIT_H_

#include <string_view>

void ConsoleEmit(std::string_view bytes);

#endif  // DO_ZOZE_PLATFORM_CONSOLE_EMIT_H_
