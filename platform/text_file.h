// Text files: the area list, read line by line.
//
// A line ends at CR (one LF right behind it belongs to that line end) or at
// a lone LF, so DOS and Unix line ends read the same. The first 1Ah byte ends
// the data: nothing behind it is ever read. A read error ends the run through
// the error report with its errno.
#ifndef DO_ZOZE_PLATFORM_TEXT_FILE_H_
#define DO_ZOZE_PLATFORM_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/short_string.h"

struct TextFile {
  int fd = -1;
  const char* label = "";  // names the file in error reports
  size_t pos = 0;          // next unread byte of buf
  size_t end = 0;          // bytes held in buf
  bool at_end = false;     // the file has nothing more to give
  uint8_t buf[64 * 1024];
};

// Opens an existing file for reading; a directory fails. 0, or the errno.
int TextOpen(TextFile& f, std::string_view name, const char* label);

// True at the end of the data: the end of the file or a 1Ah byte.
bool TextEof(TextFile& f);

// The next line, at most `capacity` bytes of it; the rest of a longer line
// and its line end are skipped. Never reads past a 1Ah byte.
Str255 TextReadLine(TextFile& f, uint8_t capacity);

#endif  // DO_ZOZE_PLATFORM_TEXT_FILE_H_
