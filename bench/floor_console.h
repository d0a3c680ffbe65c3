/* The floors' console: the very bytes do_zoze writes to standard error in
 * plain mode (a file, a pipe), in the fewest writes its rules allow. The
 * tool must show each console call before the file operation that follows
 * it, so the bytes of a run of calls with no file operation between them
 * are collected here and go out in one write when the next file operation
 * comes (FloorShow) or the run ends.
 *
 * A byte from a file (a tag, a description) goes out as the tool shows it:
 * CR, LF, BEL and BS as themselves, every other byte as the UTF-8 of its
 * glyph in the code page in effect (DO_ZOZE_CODEPAGE, 437 when unset or
 * empty), from the tool's own tables (platform/code_page_tables.cc, which
 * platform/make_code_page_tables writes and the tree keeps). A name from the
 * system (the home) is shown as itself where it is printable ASCII, which
 * every home of the bench is; any other byte in it ends the floor. So does
 * a terminal on standard error: the floor knows plain mode alone. */
#ifndef DO_ZOZE_BENCH_FLOOR_CONSOLE_H_
#define DO_ZOZE_BENCH_FLOOR_CONSOLE_H_

#include <stddef.h>
#include <stdint.h>

/* Looks at standard error and the code page as the tool does, catches
 * Ctrl-C and makes the timer that would end a waiting call after one, as
 * the tool does at its start. */
void FloorConsoleStart(void);

/* The console's own text, already its bytes. */
void FloorSay(const char* text);
/* Bytes from a file, each shown as its glyph. */
void FloorSayFileText(const uint8_t* text, size_t len);
/* A name from the system. */
void FloorSayName(const uint8_t* name, size_t len);
void FloorSayNumber(unsigned n);

/* What is collected goes out in one write: before each file operation that
 * follows console text, and at the end. */
void FloorShow(void);

#endif /* DO_ZOZE_BENCH_FLOOR_CONSOLE_H_ */
