// Standard output, for a program whose report goes there.
//
// Text is collected and handed to the system in large writes: by OutFlush,
// and whenever the collection grows large. A run that ends without OutFlush
// writes nothing of what is still collected. A write that waits is ended by
// the stop (PollStop, run.h); a failed one ends the run through the error
// report at "write standard output": error 101 for a full disk, else the
// system's number (a closed pipe is EPIPE, 32, on POSIX). Lines end as the
// system's text files end them (kOutLineEnd, system.h).
#ifndef DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_
#define DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_

#include <string_view>

// Adds `bytes`, as they are: no glyphs, no line ends of its own.
void OutWrite(std::string_view bytes);
// Adds `text`, written with LF line ends, each LF as kOutLineEnd: for the
// program's own texts (its help, its version).
void OutWriteLines(std::string_view text);
// Writes everything collected so far.
void OutFlush();

#endif  // DO_ZOZE_PLATFORM_STANDARD_OUTPUT_H_
