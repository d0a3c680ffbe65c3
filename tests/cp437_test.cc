#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

std::string Glyph(int byte) {
  return ConsoleGlyphs(std::string(1, static_cast<char>(byte)));
}

// CR, LF, BEL and BS: the bytes the console passes as they are.
bool IsLineControl(int byte) {
  return byte == '\r' || byte == '\n' || byte == '\a' || byte == '\b';
}

// Decodes one UTF-8 sequence that must make up all of `s`; -1 otherwise.
long CodePoint(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  if (n == 1 && p[0] < 0x80) return p[0];
  int extra = (p[0] & 0xE0) == 0xC0 ? 1 : (p[0] & 0xF0) == 0xE0 ? 2 : -1;
  if (extra < 0 || n != static_cast<size_t>(extra) + 1) return -1;
  long cp = p[0] & (extra == 1 ? 0x1F : 0x0F);
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  return cp;
}

TEST(ConsoleGlyphs, LineControlsPassAsThemselves) {
  for (int c : {'\r', '\n', '\a', '\b'}) {
    EXPECT_EQ(Glyph(c), std::string(1, static_cast<char>(c)));
  }
  EXPECT_EQ(ConsoleGlyphs("A\r\nB\a\b"), "A\r\nB\a\b");
}

// Each byte's glyph by its Unicode code point, through all three ways in:
// the table, GlyphText and ConsoleGlyphs (but for the four line controls,
// which the console passes as they are): all of 00h-1Fh, the PC's picture
// glyphs, and above them the first and last byte of every row of sixteen, so
// that a glyph left out or put in twice, which shifts the rest of the table,
// shows at the end of its row.
TEST(ConsoleGlyphs, GlyphsAreCodePage437) {
  struct Case {
    int byte;
    long code_point;
  } cases[] = {
      {0x00, 0x0020}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665},
      {0x04, 0x2666}, {0x05, 0x2663}, {0x06, 0x2660}, {0x07, 0x2022},
      {0x08, 0x25D8}, {0x09, 0x25CB}, {0x0A, 0x25D9}, {0x0B, 0x2642},
      {0x0C, 0x2640}, {0x0D, 0x266A}, {0x0E, 0x266B}, {0x0F, 0x263C},
      {0x10, 0x25BA}, {0x11, 0x25C4}, {0x12, 0x2195}, {0x13, 0x203C},
      {0x14, 0x00B6}, {0x15, 0x00A7}, {0x16, 0x25AC}, {0x17, 0x21A8},
      {0x18, 0x2191}, {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190},
      {0x1C, 0x221F}, {0x1D, 0x2194}, {0x1E, 0x25B2}, {0x1F, 0x25BC},
      {0x20, 0x0020}, {0x2F, '/'},    {0x30, '0'},    {0x3F, '?'},
      {0x40, '@'},    {0x41, 'A'},    {0x4F, 'O'},    {0x50, 'P'},
      {0x5C, '\\'},   {0x5F, '_'},    {0x60, '`'},    {0x6F, 'o'},
      {0x70, 'p'},    {0x7E, '~'},    {0x7F, 0x2302}, {0x80, 0x00C7},
      {0x81, 0x00FC}, {0x84, 0x00E4}, {0x8E, 0x00C4}, {0x8F, 0x00C5},
      {0x90, 0x00C9}, {0x94, 0x00F6}, {0x9A, 0x00DC}, {0x9E, 0x20A7},
      {0x9F, 0x0192}, {0xA0, 0x00E1}, {0xAF, 0x00BB}, {0xB0, 0x2591},
      {0xBF, 0x2510}, {0xC0, 0x2514}, {0xC4, 0x2500}, {0xC9, 0x2554},
      {0xCF, 0x2567}, {0xD0, 0x2568}, {0xDB, 0x2588}, {0xDF, 0x2580},
      {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xEF, 0x2229},
      {0xF0, 0x2261}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFE, 0x25A0},
      {0xFF, 0x00A0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.byte);
    const uint8_t b = static_cast<uint8_t>(c.byte);
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(CodePoint(Cp437Glyph(b)), c.code_point);
    EXPECT_EQ(GlyphText(one), Cp437Glyph(b));
    if (!IsLineControl(c.byte)) {
      EXPECT_EQ(ConsoleGlyphs(one), Cp437Glyph(b));
    }
  }
  EXPECT_EQ(Glyph(0xFE), "\xE2\x96\xA0");
  // Printable ASCII is itself.
  for (int b = 0x20; b < 0x7F; ++b)
    EXPECT_EQ(Glyph(b), std::string(1, static_cast<char>(b))) << std::hex << b;
}

// Nothing from a file can reach the terminal as a control sequence: apart
// from the four line controls every byte is one printable character, and no
// two bytes but 00h and 20h share a glyph.
TEST(ConsoleGlyphs, EveryOtherByteIsOnePrintableCharacter) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    if (IsLineControl(b)) continue;
    std::string g = Glyph(b);
    long cp = CodePoint(g);
    EXPECT_GE(cp, 0x20) << std::hex << b;
    EXPECT_FALSE(cp >= 0x7F && cp < 0xA0) << std::hex << b;  // C1 controls
    for (unsigned char c : g) EXPECT_GE(c, 0x20) << std::hex << b;
    if (b != 0) {
      EXPECT_TRUE(seen.insert(g).second) << std::hex << b;
    }
  }
  EXPECT_EQ(Glyph(0), " ");
}

// Long texts are scanned eight bytes at a time: every byte, at every place
// in a word of eight and beside every other kind of byte, must still come
// out as its own glyph.
TEST(ConsoleGlyphs, EveryByteAnywhereInALongText) {
  const std::string fillers[] = {
      "ABCDEFGHIJKLMNOPQ", "~ ~ ~ ~ ~ ~ ~ ~ ~",
      std::string("\x1f\x7f\x80 \xff\x20\x7e\x00\x1b\r\n\a\b\tABC", 17)};
  for (const std::string& filler : fillers) {
    for (int b = 0; b < 256; ++b) {
      for (size_t at = 0; at < 9; ++at) {
        std::string text = filler.substr(0, at) + static_cast<char>(b) +
                           filler.substr(at, 17 - at);
        std::string console, glyphs;
        for (char c : text) {
          console += Glyph(static_cast<uint8_t>(c));
          glyphs += Cp437Glyph(static_cast<uint8_t>(c));
        }
        ASSERT_EQ(ConsoleGlyphs(text), console) << std::hex << b << " at " << at;
        ASSERT_EQ(GlyphText(text), glyphs) << std::hex << b << " at " << at;
      }
    }
  }
}

}  // namespace
