#include "platform/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fatal_error.h"
#include "platform/file_names.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfData = 0x1A;

// Makes sure at least one unread byte is in the buffer; false at the end of
// the file.
bool Fill(TextFile& f) {
  if (f.pos < f.end) return true;
  if (f.at_end) return false;
  for (;;) {
    ssize_t r = read(f.fd, f.buf, sizeof f.buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      FatalError(errno, "read", f.label);
    }
    f.pos = 0;
    f.end = static_cast<size_t>(r);
    if (r == 0) f.at_end = true;
    return r > 0;
  }
}

}  // namespace

int TextOpen(TextFile& f, std::string_view name, const char* label) {
  f.fd = -1;
  f.label = label;
  f.pos = f.end = 0;
  f.at_end = false;
  int fd = OpenExistingFile(name, O_RDONLY, false);
  if (fd < 0) return -fd;
  f.fd = fd;
  return 0;
}

bool TextEof(TextFile& f) {
  return !Fill(f) || f.buf[f.pos] == kEndOfData;
}

Str255 TextReadLine(TextFile& f, uint8_t capacity) {
  Str255 line;
  while (Fill(f)) {
    uint8_t c = f.buf[f.pos];
    if (c == kEndOfData) break;
    ++f.pos;
    if (c == kLf) break;
    if (c == kCr) {
      if (Fill(f) && f.buf[f.pos] == kLf) ++f.pos;
      break;
    }
    if (line.len < capacity) line.data[line.len++] = c;
  }
  return line;
}
