#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Glyph(int byte) {
  return ConsoleGlyphs(std::string(1, static_cast<char>(byte)));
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

TEST(ConsoleGlyphs, PictureGlyphsForControlBytes) {
  // 01h to 1Fh, in order; 07h, 08h, 0Ah and 0Dh are not shown as glyphs.
  const char* const kLow[32] = {
      " ", "☺", "☻", "♥", "♦", "♣", "♠", nullptr, nullptr, "○", nullptr,
      "♂", "♀", nullptr, "♫", "☼", "►", "◄", "↕", "‼", "¶", "§", "▬", "↨",
      "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  for (int b = 0; b < 32; ++b) {
    if (!kLow[b]) continue;
    EXPECT_EQ(Glyph(b), kLow[b]) << std::hex << b;
  }
}

TEST(ConsoleGlyphs, HighBytesAreCodePage437) {
  struct Case {
    int byte;
    long code_point;
  } cases[] = {
      {0x20, 0x20},    {0x41, 'A'},     {0x7E, '~'},     {0x7F, 0x2302},
      {0x80, 0x00C7},  {0x81, 0x00FC},  {0x84, 0x00E4},  {0x8E, 0x00C4},
      {0x94, 0x00F6},  {0x9A, 0x00DC},  {0x9E, 0x20A7},  {0xB0, 0x2591},
      {0xC4, 0x2500},  {0xC9, 0x2554},  {0xDB, 0x2588},  {0xE1, 0x00DF},
      {0xE6, 0x00B5},  {0xF9, 0x2219},  {0xFA, 0x00B7},  {0xFE, 0x25A0},
      {0xFF, 0x00A0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodePoint(Glyph(c.byte)), c.code_point) << std::hex << c.byte;
  EXPECT_EQ(Glyph(0xFE), "\xE2\x96\xA0");
}

// Nothing from a file can reach the terminal as a control sequence: apart
// from the four line controls every byte is one printable character, and no
// two bytes but 00h and 20h share a glyph.
TEST(ConsoleGlyphs, EveryOtherByteIsOnePrintableCharacter) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == '\a' || b == '\b') continue;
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

}  // namespace
