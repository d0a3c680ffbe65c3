#include "platform/text_file.h"

#include <cstring>
#include <utility>

#include "platform/run.h"
#include "platform/system.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfData = 0x1A;

// Where the first CR at or after `from` lies in the buffer; f.end for none.
size_t NextCr(const TextFile& f, size_t from) {
  const void* cr = std::memchr(f.buf + from, kCr, f.end - from);
  return cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - f.buf)
            : f.end;
}

// Makes sure at least one unread byte is in the buffer; false at the end of
// the data. A block is looked at once for a 1Ah, which ends the data there,
// so that no line ever meets one.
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
  if (const void* stop = std::memchr(f.buf, kEndOfData, f.end)) {
    f.end = static_cast<size_t>(static_cast<const uint8_t*>(stop) - f.buf);
    f.at_end = true;
  }
  f.next_cr = NextCr(f, 0);
  return f.pos < f.end;
}

// How many bytes from f.pos come before the line's end (CR or LF), or
// before the buffer's end. The next CR is kept until reading passes it, so
// that a file of LF line ends is looked through for a CR once a block, and
// the LF is looked for only up to it, so that neither search runs past the
// line's own end.
size_t LineEndIn(TextFile& f) {
  if (f.next_cr < f.pos) f.next_cr = NextCr(f, f.pos);
  const void* lf = std::memchr(f.buf + f.pos, kLf, f.next_cr - f.pos);
  const size_t end =
      lf ? static_cast<size_t>(static_cast<const uint8_t*>(lf) - f.buf)
         : f.next_cr;
  return end - f.pos;
}

}  // namespace

int TextOpen(TextFile& f, std::string_view name, const char* label) {
  f.label = label;
  f.pos = f.end = f.next_cr = 0;
  f.at_end = false;
  int err;
  // A FIFO's open waits for its writer; cut short, it is made again, as a
  // read is.
  while ((err = SysOpen(f.handle, name, FileAccess::kStream)) == kInterrupted)
    PollStop();
  return err;
}

bool TextEof(TextFile& f) { return !Fill(f); }

TextLine TextNextLine(TextFile& f) {
  // Lines from the buffer need no read, and a long run of comment or blank
  // lines writes nothing: each line looks at the stop itself.
  PollStop();
  size_t len = 0;
  for (bool first = true; Fill(f); first = false) {
    // The line's bytes held in the buffer, up to its end or the buffer's.
    const uint8_t* from = f.buf + f.pos;
    const size_t held = f.end - f.pos;
    const size_t n = LineEndIn(f);
    // Most lines lie whole in the buffer with their end: they are handed
    // out where they lie. Stepping over the end then needs no refill,
    // which would overwrite the line, unless a CR is the buffer's last
    // byte (its LF may come in the next block).
    if (first && n < held && (from[n] != kCr || n + 1 < held)) {
      f.pos += n;
      if (f.buf[f.pos++] == kCr && f.buf[f.pos] == kLf) ++f.pos;
      return {from, n < kTextLineMax ? n : kTextLineMax};
    }
    // The line or its end runs on into the next block: what is kept of it
    // is copied.
    const size_t take = n < kTextLineMax - len ? n : kTextLineMax - len;
    std::memcpy(f.carry + len, from, take);
    len += take;
    f.pos += n;
    if (n == held) continue;  // the line goes on in the next block
    if (f.buf[f.pos++] == kCr && Fill(f) && f.buf[f.pos] == kLf) ++f.pos;
    break;
  }
  return {f.carry, len};
}

void TextClose(TextFile& f) {
  if (const int err = SysClose(std::exchange(f.handle, kNoFile)))
    FatalError(err, "close", f.label);
}
