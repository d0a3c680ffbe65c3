// Where a text's first words lie, by the word functions' rule (words.h): a
// word is a maximal run of bytes other than the space; it begins at a byte
// that is not a space, at the text's start or behind a space, and ends at
// the next space or at the text's end.
//
// Everything that must find words in place, where the word functions'
// copies would cost too much, asks here: the list reader for each line, the
// index of first words, the lookup and the preview for an item.
//
// The scan looks at eight bytes at a time and stops at the first byte of the
// last word it is asked for, since the list reader runs it once for each of
// up to 65,535 lines. Its body is here so that the reader's loop has it in
// line.
#ifndef DO_ZOZE_TEXT_WORD_SPANS_H_
#define DO_ZOZE_TEXT_WORD_SPANS_H_

#include <cstdint>

#include "platform/eight_bytes.h"
#include "text/short_string.h"

constexpr int kMostWordSpans = 6;

struct WordSpans {
  int count = 0;                // words found, at most as many as asked for
  int start[kMostWordSpans]{};  // each one's first byte, from 0
  int end[kMostWordSpans]{};    // one past each one's last byte
};

// The first `most` words (1 to kMostWordSpans) of the `len` bytes at
// `data`. Every word found has its start; each has its end too, except the
// `most`-th, where the scan stops (its end stays 0). The bytes from `len` up
// to `readable` are read, as the buffer holds them, but never counted.
inline WordSpans ScanWordSpans(const uint8_t* data, int len, int readable,
                               int most) {
  constexpr uint8_t kSpace = ' ';
  WordSpans w;
  int ends = 0;
  unsigned space_before = 1;
  for (int at = 0; at < len && w.count < most; at += 8) {
    unsigned spaces = 0;
    if (at + 8 <= readable) {
      spaces = BytesEqual(LoadWord(data + at), kSpace);
    } else {
      for (int k = 0; at + k < readable; ++k)
        if (data[at + k] == kSpace) spaces |= 1u << k;
    }
    const int in_text = len - at < 8 ? len - at : 8;
    const unsigned in_mask = (1u << in_text) - 1;
    const unsigned space_ahead = (spaces << 1) | space_before;
    unsigned starts = ~spaces & space_ahead & in_mask;
    unsigned stops = spaces & ~space_ahead & in_mask;
    space_before = (spaces >> 7) & 1;
    for (; starts != 0 && w.count < most; starts &= starts - 1)
      w.start[w.count++] = at + __builtin_ctz(starts);
    // Spaces behind the last word asked for end a word that is not looked
    // at.
    if (w.count == most) stops &= (1u << (w.start[most - 1] - at)) - 1;
    for (; stops != 0; stops &= stops - 1) w.end[ends++] = at + __builtin_ctz(stops);
  }
  if (w.count < most && ends < w.count) w.end[ends] = len;
  return w;
}

template <int N>
WordSpans ScanWordSpans(const ShortString<N>& s, int most) {
  return ScanWordSpans(s.data, s.len, N, most);
}

#endif  // DO_ZOZE_TEXT_WORD_SPANS_H_
