// PC text attributes as ANSI SGR sequences, for terminals that take escapes.
#ifndef DO_ZOZE_PLATFORM_ANSI_COLOUR_H_
#define DO_ZOZE_PLATFORM_ANSI_COLOUR_H_

#include <cstdint>
#include <string>

// Attribute 7, the normal one, is the terminal's own colours (ESC[0m); any
// other is ESC[0;FG;BGm. A foreground of 8 to 15 takes the bright codes, and
// the blink bit has no colour of its own.
std::string SgrForAttribute(uint8_t attr);

#endif  // DO_ZOZE_PLATFORM_ANSI_COLOUR_H_
