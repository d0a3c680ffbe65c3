#include "text/word_spans.h"

#include <gtest/gtest.h>

#include <string>

#include "text/words.h"

namespace {

// Every text of up to 17 bytes drawn from a space and one other byte,
// which holds every run of spaces and words across the scan's eight-byte
// steps, against the word functions: the scan must find each word where
// WordStart does, and end it where ExtractWords(k, 1) does.
TEST(WordSpans, FindWordsWhereTheWordFunctionsDo) {
  for (int len = 0; len <= 17; ++len) {
    for (uint32_t bits = 0; bits < (1u << len); ++bits) {
      std::string text(static_cast<size_t>(len), ' ');
      for (int k = 0; k < len; ++k)
        if (bits >> k & 1) text[static_cast<size_t>(k)] = 'w';
      const Str255 s(text);
      const int words = WordCount(s);
      for (int most = 1; most <= kMostWordSpans; ++most) {
        SCOPED_TRACE("'" + text + "', most " + std::to_string(most));
        const WordSpans w = ScanWordSpans(s, most);
        ASSERT_EQ(w.count, words < most ? words : most);
        for (int k = 0; k < w.count; ++k) {
          const uint8_t n = static_cast<uint8_t>(k + 1);
          ASSERT_EQ(w.start[k] + 1, WordStart(1, n, s));
          // A word has no spaces; ExtractWords keeps those behind the last.
          const int length = StripChar('R', ' ', ExtractWords(n, 1, s)).len;
          ASSERT_EQ(w.end[k], k + 1 == most ? 0 : w.start[k] + length);
        }
      }
    }
  }
}

// The bytes behind the text are read where the buffer holds them, but a
// space or a word there is never counted.
TEST(WordSpans, BytesBehindTheTextDoNotCount) {
  Str255 s("one two");
  s.data[7] = ' ';
  s.data[8] = 'x';
  const WordSpans w = ScanWordSpans(s, 3);
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.end[1], 7);

  // A text that fills its buffer to the last byte, whose last step is
  // shorter than eight.
  ShortString<60> full(std::string(58, 'a') + " b");
  const WordSpans f = ScanWordSpans(full, 3);
  EXPECT_EQ(f.count, 2);
  EXPECT_EQ(f.start[1], 59);
  EXPECT_EQ(f.end[1], 60);
}

}  // namespace
