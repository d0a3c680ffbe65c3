#include "platform/text_file.h"

#include "platform/file_io.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfData = 0x1A;

// Makes sure at least one unread byte is in the buffer; false at the end of
// the file.
bool Fill(TextFile& f) {
  if (f.pos < f.end) return true;
  if (f.at_end) return false;
  f.pos = 0;
  f.end = FileReadSome(f.handle, f.buf, sizeof f.buf, f.label);
  if (f.end == 0) f.at_end = true;
  return f.end > 0;
}

}  // namespace

int TextOpen(TextFile& f, std::string_view name, const char* label) {
  f.label = label;
  f.pos = f.end = 0;
  f.at_end = false;
  return FileOpen(f.handle, name, FileAccess::kStream);
}

bool TextEof(TextFile& f) {
  return !Fill(f) || f.buf[f.pos] == kEndOfData;
}

size_t TextReadLine(TextFile& f, uint8_t* out, size_t capacity) {
  size_t len = 0;
  while (Fill(f)) {
    uint8_t c = f.buf[f.pos];
    if (c == kEndOfData) break;
    ++f.pos;
    if (c == kLf) break;
    if (c == kCr) {
      if (Fill(f) && f.buf[f.pos] == kLf) ++f.pos;
      break;
    }
    if (len < capacity) out[len++] = c;
  }
  return len;
}

void TextClose(TextFile& f) {
  intptr_t handle = f.handle;
  f.handle = kNoFile;
  FileClose(handle, f.label);
}
