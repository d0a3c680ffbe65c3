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
inline WordStarts ScanWordStarts(const uint8_t* data, int len, int readable,
                                 int most) {
  constexpr uint8_t kSpace = ' ';
  WordStarts w;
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
    unsigned starts =
        ~spaces & ((spaces << 1) | space_before) & ((1u << in_text) - 1);
    space_before = (spaces >> 7) & 1;
    for (; starts != 0 && w.count < most; starts &= starts - 1)
      w.start[w.count++] = at + __builtin_ctz(starts);
  }
  return w;
}

// One past the last byte of the word that begins at `start`: the next
// space, or `len`. The same reading of the bytes behind `len`.
inline int WordEnd(const uint8_t* data, int len, int readable, int start) {
  constexpr uint8_t kSpace = ' ';
  int end = start;
  for (; end + 8 <= readable; end += 8) {
    const unsigned spaces = BytesEqual(LoadWord(data + end), kSpace);
    if (spaces != 0) {
      end += __builtin_ctz(spaces);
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
