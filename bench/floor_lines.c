#include "bench/floor_lines.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "bench/floor_files.h"

void FloorLinesStart(struct FloorLines* r, int fd) {
  r->fd = fd;
  r->pos = r->end = 0;
  r->at_end = 0;
}

/* At least one unread byte in the buffer; 0 at the end of the file. */
static int Fill(struct FloorLines* r) {
  if (r->pos < r->end) return 1;
  if (r->at_end) return 0;
  ssize_t got;
  do got = read(r->fd, r->buf, sizeof r->buf);
  while (got < 0 && errno == EINTR);
  if (got < 0) FloorFail("read the list");
  r->pos = 0;
  r->end = (size_t)got;
  if (got == 0) r->at_end = 1;
  return got > 0;
}

static uint64_t Load8(const uint8_t* p) {
  uint64_t w;
  memcpy(&w, p, sizeof w);
  return w; /* the byte order is the machine's: only bit tests follow */
}

static int IsLineEnd(uint8_t c) { return c == '\r' || c == '\n' || c == 0x1A; }

/* How many of the n bytes at p come before the first CR, LF or 1Ah. Eight
 * bytes at a time, a word being looked at byte by byte only when one of
 * its bytes lies below 1Bh, as the three do (and tabs and other controls). */
static size_t LineEndIn(const uint8_t* p, size_t n) {
  const uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t kHigh = 0x8080808080808080ull;
  size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    const uint64_t w = Load8(p + at);
    if (((w - 0x1B * kOnes) & ~w & kHigh) == 0) continue;
    for (size_t k = 0; k < 8; ++k)
      if (IsLineEnd(p[at + k])) return at + k;
  }
  for (; at < n; ++at)
    if (IsLineEnd(p[at])) return at;
  return n;
}

/* Steps over the line end at pos, if any (not over 1Ah, which ends all). */
static void SkipLineEnd(struct FloorLines* r) {
  const uint8_t c = r->buf[r->pos];
  if (c == 0x1A) return;
  ++r->pos;
  if (c == '\r' && Fill(r) && r->buf[r->pos] == '\n') ++r->pos;
}

int FloorNextLine(struct FloorLines* r, const uint8_t** line, size_t* len) {
  if (!Fill(r) || r->buf[r->pos] == 0x1A) return 0;
  const uint8_t* from = r->buf + r->pos;
  size_t n = LineEndIn(from, r->end - r->pos);
  /* Whole in the buffer, and so is the LF that may follow its CR: stepping
   * over its end then needs no refill, which would overwrite the line. */
  const size_t stop = r->pos + n;
  if (stop < r->end && (r->buf[stop] != '\r' || stop + 1 < r->end)) {
    *line = from;
    *len = n < kFloorLineMax ? n : kFloorLineMax;
    r->pos += n;
    SkipLineEnd(r);
    return 1;
  }
  /* The line or its end runs on behind the buffer: keep what counts. */
  size_t kept = 0;
  for (;;) {
    const size_t take = n < kFloorLineMax - kept ? n : kFloorLineMax - kept;
    memcpy(r->carry + kept, from, take);
    kept += take;
    r->pos += n;
    if (r->pos < r->end) {
      SkipLineEnd(r);
      break;
    }
    if (!Fill(r)) break;
    from = r->buf + r->pos;
    n = LineEndIn(from, r->end - r->pos);
  }
  *line = r->carry;
  *len = kept;
  return 1;
}

/* Bit k set where byte k of the eight at p is a space. The XOR turns
 * spaces into zero bytes, the sum sets the high bit of every byte that is
 * not zero without a carry between bytes, and the multiply gathers the
 * eight high bits into the top byte. */
static unsigned SpaceBits(const uint8_t* p) {
  const uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  /* Byte k at bits 8k to 8k + 7; where that is the machine's order, one
   * load. */
  const uint64_t w = (uint64_t)p[0] | (uint64_t)p[1] << 8 |
                     (uint64_t)p[2] << 16 | (uint64_t)p[3] << 24 |
                     (uint64_t)p[4] << 32 | (uint64_t)p[5] << 40 |
                     (uint64_t)p[6] << 48 | (uint64_t)p[7] << 56;
  const uint64_t x = w ^ 0x2020202020202020ull;
  const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
  return (unsigned)(((zero >> 7) * 0x0102040810204080ull) >> 56);
}

int FloorAreaLineOf(const uint8_t* line, size_t len,
                    struct FloorAreaLine* out) {
  if (len == 0 || line[0] == '%') return 0;
  size_t start[6];
  int words = 0;
  unsigned space_before = 1;
  for (size_t at = 0; at < len && words < 6; at += 8) {
    unsigned spaces = 0;
    const size_t in_line = len - at < 8 ? len - at : 8;
    if (in_line == 8) {
      spaces = SpaceBits(line + at);
    } else {
      for (size_t k = 0; k < in_line; ++k)
        if (line[at + k] == ' ') spaces |= 1u << k;
    }
    unsigned starts =
        ~spaces & ((spaces << 1) | space_before) & ((1u << in_line) - 1);
    space_before = (spaces >> 7) & 1;
    for (; starts != 0 && words < 6; starts &= starts - 1)
      start[words++] = at + (size_t)__builtin_ctz(starts);
  }
  if (words < 6) return 0;
  const uint8_t* tag_end = memchr(line + start[1], ' ', len - start[1]);
  out->tag = line + start[1];
  out->tag_len = (size_t)(tag_end - out->tag);
  out->description = line + start[4];
  out->description_len = len - start[4];
  return 1;
}
