// Where a text's first words lie, by the word functions' rule (words.h): a
// word is a maximal run of bytes other than the space; it begins at a byte
// that is not a space, at the text's start or behind a space, and ends at
// the next space or at the text's end.
//
// Everything that must find words in place, where the word functions'
// copies would cost too much, asks here: the list reader for each line, the
// index of first words, the lookup and the preview for an item.
//
// Both look at eight bytes at a time, and the scan stops at the first byte
// of the last word it is asked for, since the list reader runs them once
// for each of up to 65,535 lines. Their bodies are here so that the
// reader's loop has them in line.
#ifndef DO_ZOZE_TEXT_WORD_SPANS_H_
#define DO_ZOZE_TEXT_WORD_SPANS_H_

#include <cstdint>

#include "platform/eight_bytes.h"
#include "text/short_string.h"

constexpr int kMostWordSpans = 6;

struct WordStarts {
  int count = 0;                // words found, at most as many as asked for
  int start[kMostWordSpans]{};  // each one's first byte, from 0
};

// The first bytes of the first `most` words (1 to kMostWordSpans) of the
// `len` bytes at `data`; the scan stops at the `most`-th. The bytes from
// `len` up to `readable` are read, as the buffer holds them, but never
// counted.
//
// Each step looks at eight bytes with the high bit of each byte standing
// for it: a space's is set (BytesEqual), a word begins at a byte whose own
// bit is clear and whose left neighbour's is set, the neighbour of the
// first byte being the step before's last or, for the text's first, the
// start of the text.
inline WordStarts ScanWordStarts(const uint8_t* data, int len, int readable,
                                 int most) {
  WordStarts w;
  uint64_t space_before = 0x80;  // the text's start begins a word
  for (int at = 0; at < len; at += 8) {
    uint64_t word;
    if (at + 8 <= readable) {
      word = LoadWord(data + at);
    } else {
      uint8_t tail[8] = {};
      for (int k = 0; at + k < readable; ++k) tail[k] = data[at + k];
      word = LoadWord(tail);
    }
    const uint64_t spaces = BytesEqual(word, ' ');
    uint64_t starts = ~spaces & (spaces << 8 | space_before) & kHighBits;
    if (len - at < 8) starts &= LowBytes(len - at);
    space_before = spaces >> 56;
    for (; starts != 0; starts &= starts - 1) {
      w.start[w.count++] = at + __builtin_ctzll(starts) / 8;
      if (w.count == most) return w;
    }
  }
  return w;
}

// One past the last byte of the word that begins at `start`: the next
// space, or `len`. The same reading of the bytes behind `len`.
inline int WordEnd(const uint8_t* data, int len, int readable, int start) {
  constexpr uint8_t kSpace = ' ';
  int end = start;
  for (; end + 8 <= readable; end += 8) {
    const uint64_t spaces = BytesEqual(LoadWord(data + end), kSpace);
    if (spaces != 0) {
      end += __builtin_ctzll(spaces) / 8;
      return end < len ? end : len;
    }
    if (end + 8 >= len) return len;
  }
  while (end < len && data[end] != kSpace) ++end;
  return end;
}

// The end of found word k (from 0) where word k + 1 was found too
// (k + 1 < w.count): only spaces stand between the two.
inline int WordEndBefore(const uint8_t* data, const WordStarts& w, int k) {
  int end = w.start[k + 1];
  while (data[end - 1] == ' ') --end;
  return end;
}

template <int N>
WordStarts ScanWordStarts(const ShortString<N>& s, int most) {
  return ScanWordStarts(s.data, s.len, N, most);
}
template <int N>
int WordEnd(const ShortString<N>& s, int start) {
  return WordEnd(s.data, s.len, N, start);
}

#endif  // DO_ZOZE_TEXT_WORD_SPANS_H_
