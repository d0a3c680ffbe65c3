// Text files: the area list, read line by line.
//
// A line ends at CR (one LF right behind it belongs to that line end) or at
// a lone LF, so DOS and Unix line ends read the same. The first 1Ah byte ends
// the data: nothing behind it is ever read. A read error ends the run through
// the error report with the system's error number.
//
// The stop (PollStop, run.h) ends the run in the middle of reading, as at a
// console call: before each line and each read, so also in a line that
// never ends (/dev/zero), and in every wait that it cuts short (a FIFO's
// open waiting for its writer, a pipe or a terminal that sends nothing).
#ifndef DO_ZOZE_PLATFORM_TEXT_FILE_H_
#define DO_ZOZE_PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system.h"

// The most of a line that is kept, and how many bytes from a line's first
// may be read (TextNextLine): the line's own and what lies behind it, so
// that a reader can look at a line eight or 64 bytes at a time.
constexpr size_t kTextLineMax = 255;
constexpr size_t kTextLineReadable = kTextLineMax + 64;
// Bytes read from the file at a time.
constexpr size_t kTextBlock = 64 * 1024;

struct TextFile {
  intptr_t handle = kNoFile;  // the system's
  const char* label = "";     // names the file in error reports
  size_t pos = 0;             // next unread byte of buf
  size_t end = 0;             // bytes held in buf
  bool at_end = false;        // the file has nothing more to give
  size_t next_cr = 0;         // the first CR in buf at or after pos; end: none
  // A block, and room behind it that is read but never filled.
  uint8_t buf[kTextBlock + kTextLineReadable];
  // A line that runs on across a refill, its first kTextLineMax bytes.
  uint8_t carry[kTextLineReadable];
};
// The two arrays have no initialiser, so that a TextFile in static storage
// is zeroed memory rather than 64 KiB of the program file: keep one there,
// or value-initialise it (make_unique<TextFile>()), and what a reader looks
// at behind a line is always a byte some fill or the zeroing wrote.

// A line of the file, its first kTextLineMax bytes at most, where it lies.
struct TextLine {
  const uint8_t* data;
  size_t len;
};

// Opens an existing file for reading; a directory fails, anything else
// readable (a pipe too) is fine. 0, or the system's error code.
int TextOpen(TextFile& f, std::string_view name, const char* label);

// True at the end of the data: the end of the file or a 1Ah byte.
bool TextEof(TextFile& f);

// The next line, read where it lies in the file's buffer: no copy unless it
// runs on across a refill. The rest of a longer line and its line end are
// skipped; never reads past a 1Ah byte. `data` stays valid, and the
// kTextLineReadable bytes from it on may be read (those behind the line
// hold any value), until the next call.
TextLine TextNextLine(TextFile& f);

void TextClose(TextFile& f);

#endif  // DO_ZOZE_PLATFORM_TEXT_FILE_H_
