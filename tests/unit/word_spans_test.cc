#include "text/word_spans.h"

#include <gtest/gtest.h>

#include <string>

#include "text/words.h"

namespace {

// Every text of up to 17 bytes drawn from a space and one other byte,
// which holds every run of spaces and words across the eight-byte steps,
// against the word functions: each word begins where WordStart finds it and
// ends where ExtractWords(k, 1) ends it, but for the spaces that keeps
// behind the last word.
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
        const WordStarts w = ScanWordStarts(s, most);
        ASSERT_EQ(w.count, words < most ? words : most);
        for (int k = 0; k < w.count; ++k) {
          const uint8_t n = static_cast<uint8_t>(k + 1);
          ASSERT_EQ(w.start[k] + 1, WordStart(1, n, s));
          const int length = StripChar('R', ' ', ExtractWords(n, 1, s)).len;
          ASSERT_EQ(WordEnd(s, w.start[k]), w.start[k] + length);
          if (k + 1 < w.count) {
            ASSERT_EQ(WordEndBefore(s.data, w, k), w.start[k] + length);
          }
        }
      }
    }
  }
}

// The bytes behind the text are read where the buffer holds them, but a
// space or a word there is never counted.
TEST(WordSpans, BytesBehindTheTextDoNotCount) {
  Str255 s("one two");
  s.data[7] = 'x';
  s.data[8] = ' ';
  s.data[9] = 'x';
  const WordStarts w = ScanWordStarts(s, 3);
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(WordEnd(s, w.start[1]), 7);

  // A text that fills its buffer to the last byte, whose last step is
  // shorter than eight.
  ShortString<60> full(std::string(58, 'a') + " b");
  const WordStarts f = ScanWordStarts(full, 3);
  EXPECT_EQ(f.count, 2);
  EXPECT_EQ(f.start[1], 59);
  EXPECT_EQ(WordEnd(full, 0), 58);
  EXPECT_EQ(WordEnd(full, 59), 60);
}

}  // namespace
