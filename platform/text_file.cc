#include "platform/text_file.h"

#include <cstring>
#include <utility>

#include "platform/eight_bytes.h"
#include "platform/run.h"
#include "platform/system.h"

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
  // The stop is looked at before each read, for a line that never ends,
  // and after a wait for a pipe or a terminal that it cut short.
  int err;
  do {
    PollStop();
  } while ((err = SysReadSome(f.handle, f.buf, kTextBlock, f.end)) ==
           kInterrupted);
  if (err != 0) FatalError(err, "read", f.label);
  if (f.end == 0) f.at_end = true;
  return f.end > 0;
}

bool IsLineEnd(uint8_t c) { return c == kCr || c == kLf || c == kEndOfData; }

// How many of the n bytes at p come before the first CR, LF or 1Ah. Eight
// bytes at a time: all three lie below 1Bh, which text seldom holds
// otherwise, so only a word with such a byte is looked into, and then for
// the three exactly.
size_t LineEndIn(const uint8_t* p, size_t n) {
  size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    const uint64_t w = LoadWord(p + at);
    if (!SomeByteBelow(w, kEndOfData + 1)) continue;
    const unsigned ends =
        BytesEqual(w, kCr) | BytesEqual(w, kLf) | BytesEqual(w, kEndOfData);
    if (ends != 0) return at + static_cast<size_t>(__builtin_ctz(ends));
  }
  for (; at < n; ++at)
    if (IsLineEnd(p[at])) return at;
  return n;
}

}  // namespace

int TextOpen(TextFile& f, std::string_view name, const char* label) {
  f.label = label;
  f.pos = f.end = 0;
  f.at_end = false;
  int err;
  // A FIFO's open waits for its writer; cut short, it is made again, as a
  // read is.
  while ((err = SysOpen(f.handle, name, FileAccess::kStream)) == kInterrupted)
    PollStop();
  return err;
}

bool TextEof(TextFile& f) {
  return !Fill(f) || f.buf[f.pos] == kEndOfData;
}

TextLine TextNextLine(TextFile& f) {
  // Lines from the buffer need no read, and a long run of comment or blank
  // lines writes nothing: each line looks at the stop itself.
  PollStop();
  size_t len = 0;
  for (bool first = true; Fill(f); first = false) {
    // The line's bytes held in the buffer, up to its end or the buffer's.
    const uint8_t* from = f.buf + f.pos;
    const size_t held = f.end - f.pos;
    const size_t n = LineEndIn(from, held);
    // Most lines lie whole in the buffer with their end: they are handed
    // out where they lie. Stepping over the end then needs no refill,
    // which would overwrite the line, unless a CR is the buffer's last
    // byte (its LF may come in the next block).
    if (first && n < held && (from[n] != kCr || n + 1 < held)) {
      f.pos += n;
      const uint8_t c = f.buf[f.pos];
      if (c != kEndOfData) {
        ++f.pos;
        if (c == kCr && f.buf[f.pos] == kLf) ++f.pos;
      }
      return {from, n < kTextLineMax ? n : kTextLineMax};
    }
    // The line or its end runs on into the next block: what is kept of it
    // is copied.
    const size_t take = n < kTextLineMax - len ? n : kTextLineMax - len;
    std::memcpy(f.carry + len, from, take);
    len += take;
    f.pos += n;
    if (n == held) continue;  // the line goes on in the next block
    const uint8_t c = f.buf[f.pos];
    if (c == kEndOfData) break;
    ++f.pos;
    if (c == kCr && Fill(f) && f.buf[f.pos] == kLf) ++f.pos;
    break;
  }
  return {f.carry, len};
}

void TextClose(TextFile& f) {
  if (const int err = SysClose(std::exchange(f.handle, kNoFile)))
    FatalError(err, "close", f.label);
}
