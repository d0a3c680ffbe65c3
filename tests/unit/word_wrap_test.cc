/*
 * Checks WrapWords against a table of texts, prefixes and widths, comparing the whole result, line
 * ends included.
 */
#include "text/word_wrap.h"

#include <gtest/gtest.h>

namespace {

TEST(WordWrap, FillsLinesUpToTheWidth) {
  struct Case {
    const char* name;
    const char* text;
    const char* first;
    const char* rest;
    // Counts the prefix but not the line end: at 7, "aaa bbb" stays whole while "aaa bbbb", 8
    // bytes, breaks.
    size_t width;
    // A text without words gives the empty string, without even the first prefix.
    const char* lines;
  } cases[] = {
      {"one line", "a b c", "", "", 10, "a b c\n"},
      {"exactly the width", "aaa bbb", "", "", 7, "aaa bbb\n"},
      {"one byte over", "aaa bbbb", "", "", 7, "aaa\nbbbb\n"},
      {"spaces and line ends between words", "a \n  b\n\nc", "", "", 80,
       "a b c\n"},
      {"prefixes count", "aa bb cc", "- ", "  ", 5, "- aa\n  bb\n  cc\n"},
      {"a word longer than a line", "a bbbbbbbb c", "> ", "> ", 4,
       "> a\n> bbbbbbbb\n> c\n"},
      {"no words", "  \n ", "- ", "  ", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapWords(c.text, c.first, c.rest, c.width), c.lines);
  }
}

}  // namespace
