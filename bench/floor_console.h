/* The contract floors' console: the very bytes do_zoze writes to standard
 * error in plain mode (a file, a pipe), in the fewest writes its rules
 * allow. The tool must show each console call before the file operation
 * that follows it, so the bytes of a run of calls with no file operation
 * between them are collected here and go out in one write when the next
 * file operation comes (FloorShow) or the run ends.
 *
 * A byte read from a file (a tag, a description, the home) is shown as
 * itself when it is printable ASCII; the bench's homes hold no other, and
 * any other ends the floor, since its glyph is the code page's. */
#ifndef DO_ZOZE_BENCH_FLOOR_CONSOLE_H_
#define DO_ZOZE_BENCH_FLOOR_CONSOLE_H_

#include <stddef.h>
#include <stdint.h>

/* With `on` 0, every call below does nothing: the floors without a
 * console. Otherwise standard error is looked at as the tool looks at it
 * (a terminal or not) and Ctrl-C is caught, as the tool catches it. */
void FloorConsoleStart(int on);

/* The console's own text, already its bytes. */
void FloorSay(const char* text);
/* Bytes from a file, each looked at. */
void FloorSayFileText(const uint8_t* text, size_t len);
void FloorSayNumber(unsigned n);

/* What is collected goes out in one write: before each file operation that
 * follows console text, and at the end. */
void FloorShow(void);

#endif /* DO_ZOZE_BENCH_FLOOR_CONSOLE_H_ */
