// Text files: the area list, read line by line.
//
// A line ends at CR (one LF right behind it belongs to that line end) or at
// a lone LF, so DOS and Unix line ends read the same. The first 1Ah byte ends
// the data: nothing behind it is ever read. A read error ends the run through
// the error report with the system's error number.
//
// A keyboard break ends the run in the middle of reading, as a console call
// would ("^C" CR LF, status 255): after an open (a FIFO's open waits for its
// writer), before each line, and at every read, so also in a line that never
// ends (/dev/zero) and while a pipe or a terminal sends nothing.
#ifndef DO_ZOZE_PLATFORM_TEXT_FILE_H_
#define DO_ZOZE_PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TextFile {
  intptr_t handle = -1;    // the system's; -1 while closed
  const char* label = "";  // names the file in error reports
  size_t pos = 0;          // next unread byte of buf
  size_t end = 0;          // bytes held in buf
  bool at_end = false;     // the file has nothing more to give
  uint8_t buf[64 * 1024];
};

// Opens an existing file for reading; a directory fails, anything else
// readable (a pipe too) is fine. 0, or the system's error code.
int TextOpen(TextFile& f, std::string_view name, const char* label);

// True at the end of the data: the end of the file or a 1Ah byte.
bool TextEof(TextFile& f);

// Reads the next line into `out`, at most `capacity` bytes of it, and
// returns how many it stored; the rest of a longer line and its line end are
// skipped. Never reads past a 1Ah byte.
size_t TextReadLine(TextFile& f, uint8_t* out, size_t capacity);

void TextClose(TextFile& f);

#endif  // DO_ZOZE_PLATFORM_TEXT_FILE_H_
