/*
 * Checks the word functions on short strings, largely through tables of arguments and expected
 * results. Words are runs of anything but the space, and both words and positions count from 1, so
 * a result of 0 from WordStart means there is no such word. The cases lean on the edges: zero
 * arguments, empty text, counts past the end, and strings of the full 255 bytes.
 */
#include "text/words.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/short_string_bytes.h"

namespace {

TEST(LeftRightPart, TakeAtMostTheLength) {
  struct Case {
    uint8_t n;
    const char* s;
    const char* left;
    const char* right;
  } cases[] = {
      {3, "ABCDE", "ABC", "CDE"}, {2, "ABCDE", "AB", "DE"},
      {5, "ABCDE", "ABCDE", "ABCDE"}, {9, "ABCDE", "ABCDE", "ABCDE"},
      {0, "ABCDE", "", ""},       {2, "", "", ""},
      {1, "\\", "\\", "\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(LeftPart(c.n, c.s)), c.left) << c.s << " " << int(c.n);
    EXPECT_EQ(S(RightPart(c.n, c.s)), c.right) << c.s << " " << int(c.n);
  }
}

TEST(StrUpper, ChangesOnlyAsciiLowerCase) {
  EXPECT_EQ(S(StrUpper("Tag_01.bz")), "TAG_01.BZ");
  // The backquote and the brace are the ASCII neighbours of a and z, so a range test that is off
  // by one would change them; 0x84 stands for bytes above ASCII.
  EXPECT_EQ(S(StrUpper("\x84" "a{`z")), "\x84" "A{`Z");
}

TEST(WordCount, OnlyTheSpaceSeparates) {
  EXPECT_EQ(WordCount(""), 0);
  EXPECT_EQ(WordCount("   "), 0);
  EXPECT_EQ(WordCount("  AB  CD "), 2);
  EXPECT_EQ(WordCount("ABC\tDEF GH"), 2);
  EXPECT_EQ(WordCount(std::string(1, '\0').c_str()), 0);  // "" as a C string
  Str255 alternating;
  // Even indexes from 0 to 254 get the x, which makes 128 one-letter words.
  for (int i = 0; i < 255; ++i) alternating.data[i] = i % 2 ? ' ' : 'x';
  alternating.len = 255;
  EXPECT_EQ(WordCount(alternating), 128);
}

TEST(WordStart, ScansFromStart) {
  // AB lies at 3 and 4, CD at 7 and 8. A start inside a word counts the rest of it as the first
  // word: from 4, word 1 is at 4 and word 2 at 7. A start of 0 or past length 9 finds nothing.
  const Str255 s = "  AB  CD ";
  struct Case {
    uint8_t start, n, want;
  } cases[] = {{1, 1, 3}, {1, 2, 7}, {1, 3, 0}, {4, 1, 4},  {8, 1, 8},
               {9, 1, 0}, {10, 1, 0}, {0, 1, 0}, {1, 0, 0}, {4, 2, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(WordStart(c.start, c.n, s), c.want)
        << int(c.start) << "," << int(c.n);
  EXPECT_EQ(WordStart(1, 1, ""), 0);
}

TEST(ExtractWords, KeepsInnerSpacingAndTrailingSpacesOfTheLastWord) {
  // Spaces behind a word are dropped only when another word follows the ones taken: two words from
  // B end at C, but D keeps its space.
  const Str255 s = "A  B   C  D ";
  struct Case {
    uint8_t start, count;
    const char* want;
  } cases[] = {{2, 2, "B   C"}, {1, 1, "A"},       {4, 1, "D "},
               {3, 5, "C  D "}, {2, 255, "B   C  D "}, {5, 1, ""},
               {0, 3, ""},      {2, 0, ""},        {1, 4, "A  B   C  D "}};
  for (const Case& c : cases)
    EXPECT_EQ(S(ExtractWords(c.start, c.count, s)), c.want)
        << int(c.start) << "," << int(c.count);
  EXPECT_EQ(S(ExtractWords(1, 1, "")), "");
  EXPECT_EQ(S(ExtractWords(1, 1, "   ")), "");
  EXPECT_EQ(S(ExtractWords(1, 1, "  TAG")), "TAG");
}

// Scans that reach position 255 stop there and never wrap.
TEST(Words, FullLengthStrings) {
  // The x sits at 255, the largest uint8_t, so a position stepped once more would become 0.
  const Str255 last_only(std::string(254, ' ') + "x");
  EXPECT_EQ(WordStart(1, 1, last_only), 255);
  EXPECT_EQ(WordStart(255, 1, last_only), 255);
  EXPECT_EQ(WordStart(255, 2, last_only), 0);
  EXPECT_EQ(WordCount(last_only), 1);
  const Str255 two("a" + std::string(253, ' ') + "b");
  EXPECT_EQ(S(ExtractWords(2, 1, two)), "b");
  EXPECT_EQ(S(ExtractWords(1, 1, two)), "a");
  EXPECT_EQ(S(ExtractWords(1, 255, two)), S(two));
  const Str255 full(std::string(255, 'w'));
  EXPECT_EQ(WordStart(200, 1, full), 200);
  EXPECT_EQ(S(ExtractWords(1, 1, full)), S(full));
}

TEST(RepeatChar, BuildsRuns) {
  EXPECT_EQ(S(RepeatChar(3, '-')), "---");
  EXPECT_EQ(S(RepeatChar(0, '-')), "");
  EXPECT_EQ(S(RepeatChar(79, ' ')), std::string(79, ' '));
  EXPECT_EQ(S(RepeatChar(255, 0xFE)), std::string(255, '\xFE'));
}

TEST(StripChar, ModesAndExactCharacter) {
  // L, R and B strip the left, right or both ends and A strips everywhere. The mode's case does
  // not matter but the character's does, and an unknown mode such as X returns the text unchanged.
  struct Case {
    uint8_t mode, ch;
    const char* s;
    const char* want;
  } cases[] = {
      {'B', ' ', "  AB CD  ", "AB CD"}, {'b', ' ', "  AB CD  ", "AB CD"},
      {'A', ' ', " A B ", "AB"},        {'L', 'x', "xxAxx", "Axx"},
      {'R', 'x', "xxAxx", "xxA"},       {'B', 'x', "xxxx", ""},
      {'A', 'x', "xAxxBx", "AB"},       {'X', ' ', " A ", " A "},
      {'L', 'X', "xxA", "xxA"},         {'r', 'x', "xxAxx", "xxA"},
      {'B', ' ', "", ""},               {'A', ' ', "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(StripChar(c.mode, c.ch, c.s)), c.want)
        << c.mode << " '" << c.s << "'";
}

}  // namespace
