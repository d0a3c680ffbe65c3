// Standard output, for a program whose report goes there.
//
// Text is collected and handed to the system in large writes: by OutFlush,
// and whenever the collection grows large. A run that ends without OutFlush
// writes nothing of what is still collected. A failed write ends the run
// through the error report, naming "standard output": error 101 for a full
// disk, else the system's number (a closed pipe is EPIPE, 32, on POSIX).
#ifndef DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_
#define DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_

#include <string_view>

// The line end of a text file written there, as the system's own text
// files end their lines: CR LF on Windows, LF elsewhere.
extern const std::string_view kOutLineEnd;

// Adds `bytes`, as they are: no glyphs, no line ends of its own.
void OutWrite(std::string_view bytes);
// Adds `text`, written with LF line ends, each LF as kOutLineEnd: for the
// program's own texts (its help, its version).
void OutWriteLines(std::string_view text);
// Writes everything collected so far.
void OutFlush();

#endif  // DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_
