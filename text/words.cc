/*
 * Builds each result in a fresh Str255, so arguments stay as they were and no result outgrows its
 * 255 bytes. ExtractWords finds both ends of its run with WordStart, whose scan can begin at any
 * position; the other functions stand alone.
 */
#include "text/words.h"

#include "platform/ascii.h"

namespace {

constexpr uint8_t kSpace = ' ';

}  // namespace

Str255 LeftPart(uint8_t n, const Str255& s) {
  Str255 r;
  r.Set(s.data, n < s.len ? n : s.len);
  return r;
}

Str255 RightPart(uint8_t n, const Str255& s) {
  uint8_t take = n < s.len ? n : s.len;
  Str255 r;
  r.Set(s.data + (s.len - take), take);
  return r;
}

Str255 StrUpper(const Str255& s) {
  Str255 r;
  r.len = s.len;
  for (int i = 0; i < s.len; ++i) r.data[i] = AsciiUpper(s.data[i]);
  return r;
}

uint8_t WordStart(uint8_t start, uint8_t n, const Str255& s) {
  if (s.len == 0 || n == 0 || start == 0 || start > s.len) return 0;
  bool boundary = true;
  uint8_t count = 0;
  // An int, since an 8-bit position could never pass 255 and the loop would not end on a full
  // string.
  for (int p = start; p <= s.len; ++p) {
    uint8_t c = s.at(p);
    if (boundary && c != kSpace) {
      boundary = false;
      if (++count == n) return static_cast<uint8_t>(p);
    } else if (!boundary && c == kSpace) {
      boundary = true;
    }
  }
  return 0;
}

uint8_t WordCount(const Str255& s) {
  uint8_t count = 0;
  uint8_t prev = kSpace;
  for (int p = 1; p <= s.len; ++p) {
    uint8_t c = s.at(p);
    // At most 128 words fit in 255 bytes, so the count cannot wrap.
    if (c != kSpace && prev == kSpace) ++count;
    prev = c;
  }
  return count;
}

Str255 ExtractWords(uint8_t start, uint8_t count, const Str255& s) {
  Str255 r;
  if (s.len == 0) return r;
  uint8_t b = WordStart(1, start, s);
  if (b == 0 || count == 0) return r;
  // count + 1 wraps to 0 at 255, which WordStart answers with 0: the run then
  // reaches the last word, as it must.
  uint8_t e = WordStart(b, static_cast<uint8_t>(count + 1), s);
  int end = s.len;
  if (e != 0) {
    // Steps back from the next word over the spaces before it: for words 2 to 2 of "ab cd  ef", b
    // is 4 and e is 8, so end goes from 7 to 5 and "cd" is kept.
    end = e - 1;
    while (end > b && s.at(end) == kSpace) --end;
  }
  r.Set(s.data + (b - 1), static_cast<size_t>(end - b + 1));
  return r;
}

Str255 RepeatChar(uint8_t n, uint8_t ch) {
  Str255 r;
  r.len = n;
  for (int i = 0; i < n; ++i) r.data[i] = ch;
  return r;
}

Str255 StripChar(uint8_t mode, uint8_t ch, const Str255& s) {
  mode = AsciiUpper(mode);
  // When every byte is ch, the two ends meet and the result is empty.
  int first = 0;     // 0-based, inclusive
  int last = s.len;  // exclusive
  switch (mode) {
    case 'L':
    case 'R':
    case 'B':
      if (mode != 'R')
        while (first < last && s.data[first] == ch) ++first;
      if (mode != 'L')
        while (last > first && s.data[last - 1] == ch) --last;
      {
        Str255 r;
        r.Set(s.data + first, static_cast<size_t>(last - first));
        return r;
      }
    case 'A': {
      Str255 r;
      r.len = 0;
      for (int i = 0; i < s.len; ++i)
        if (s.data[i] != ch) r.data[r.len++] = s.data[i];
      return r;
    }
    default:
      return s;
  }
}
