#include "platform/code_page.h"

#include <gtest/gtest.h>

#include "tests/support/code_page_list.h"
#include "tests/support/code_page_numbers.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every code page known, from the tables' one list.
const std::vector<int> kCodePages = AllCodePages();

// A code page in effect for one scope; 437 again after it, as at start.
class InCodePage {
 public:
  explicit InCodePage(int number) { EXPECT_TRUE(UseCodePage(number)); }
  ~InCodePage() { UseCodePage(437); }
  InCodePage(const InCodePage&) = delete;
  InCodePage& operator=(const InCodePage&) = delete;
};

// What the console writes for `text`, and what a report line shows of it.
std::string ConsoleGlyphs(std::string_view text) {
  std::string out;
  AppendConsoleGlyphs(out, text);
  return out;
}
std::string GlyphText(std::string_view text) {
  std::string out;
  AppendGlyphText(out, text);
  return out;
}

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
  std::string out = "kept ";  // both add to what the string holds
  AppendConsoleGlyphs(out, "\x01\r");
  AppendGlyphText(out, "\r");
  EXPECT_EQ(out, "kept \u263A\r\u266A");
}

// Today's glyphs of code page 437, the one in effect until a run chooses
// another. Each byte's glyph by its Unicode code point, through all three
// ways in:
// the table, GlyphText and ConsoleGlyphs (but for the four line controls,
// which the console passes as they are): all of 00h-1Fh, the PC's picture
// glyphs, and above them the first and last byte of every row of sixteen, so
// that a glyph left out or put in twice, which shifts the rest of the table,
// shows at the end of its row.
TEST(ConsoleGlyphs, GlyphsAreCodePage437ByDefault) {
  EXPECT_EQ(CodePoint(CodePageGlyph(0x80)), 0x00C7);  // 437's C-cedilla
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
    EXPECT_EQ(CodePoint(CodePageGlyph(b)), c.code_point);
    EXPECT_EQ(GlyphText(one), CodePageGlyph(b));
    if (!IsLineControl(c.byte)) {
      EXPECT_EQ(ConsoleGlyphs(one), CodePageGlyph(b));
    }
  }
  EXPECT_EQ(Glyph(0xFE), "\xE2\x96\xA0");
  // Printable ASCII is itself.
  for (int b = 0x20; b < 0x7F; ++b)
    EXPECT_EQ(Glyph(b), std::string(1, static_cast<char>(b))) << std::hex << b;
}

// Nothing from a file can reach the terminal as a control sequence, in any
// code page: apart from the four line controls every byte is one printable
// character. No two bytes of 80h-FFh share a glyph, and in 437 no two bytes
// at all but 00h and 20h do (the Latin code pages have the PC's ¶ and § of
// 14h and 15h again at F4h and F5h).
TEST(ConsoleGlyphs, EveryOtherByteIsOnePrintableCharacter) {
  for (int code_page : kCodePages) {
    SCOPED_TRACE(code_page);
    InCodePage in(code_page);
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
      if (b == 0x80 && code_page != 437) seen.clear();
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
}

// A few glyphs of each code page, by the Unicode names of their characters:
// letters that set each apart from the others, so that a converter named
// for the wrong code page shows (code_page_tables_posix_test.cc holds every
// glyph against the converter itself).
TEST(CodePage, KnownGlyphsOfEveryCodePage) {
  struct Case {
    int code_page;
    int byte;
    long code_point;
  } cases[] = {
      {437, 0x80, 0x00C7},   // LATIN CAPITAL LETTER C WITH CEDILLA
      {437, 0xE1, 0x00DF},   // LATIN SMALL LETTER SHARP S
      {437, 0x9E, 0x20A7},   // PESETA SIGN
      {737, 0x80, 0x0391},   // GREEK CAPITAL LETTER ALPHA
      {737, 0x97, 0x03A9},   // GREEK CAPITAL LETTER OMEGA
      {737, 0xE0, 0x03C9},   // GREEK SMALL LETTER OMEGA
      {775, 0x80, 0x0106},   // LATIN CAPITAL LETTER C WITH ACUTE
      {775, 0xD8, 0x017E},   // LATIN SMALL LETTER Z WITH CARON
      {775, 0xEF, 0x2019},   // RIGHT SINGLE QUOTATION MARK
      {850, 0xA9, 0x00AE},   // REGISTERED SIGN
      {850, 0xD5, 0x0131},   // LATIN SMALL LETTER DOTLESS I
      {850, 0x9D, 0x00D8},   // LATIN CAPITAL LETTER O WITH STROKE
      {852, 0x85, 0x016F},   // LATIN SMALL LETTER U WITH RING ABOVE
      {852, 0xD8, 0x011B},   // LATIN SMALL LETTER E WITH CARON
      {852, 0xAC, 0x010C},   // LATIN CAPITAL LETTER C WITH CARON
      {855, 0x80, 0x0452},   // CYRILLIC SMALL LETTER DJE
      {855, 0xA1, 0x0410},   // CYRILLIC CAPITAL LETTER A
      {855, 0xEF, 0x2116},   // NUMERO SIGN
      {858, 0xD5, 0x20AC},   // EURO SIGN
      {858, 0xA9, 0x00AE},   // REGISTERED SIGN
      {860, 0x84, 0x00E3},   // LATIN SMALL LETTER A WITH TILDE
      {860, 0x8C, 0x00D4},   // LATIN CAPITAL LETTER O WITH CIRCUMFLEX
      {860, 0x99, 0x00D5},   // LATIN CAPITAL LETTER O WITH TILDE
      {861, 0x8B, 0x00D0},   // LATIN CAPITAL LETTER ETH
      {861, 0x8C, 0x00F0},   // LATIN SMALL LETTER ETH
      {861, 0x97, 0x00DD},   // LATIN CAPITAL LETTER Y WITH ACUTE
      {862, 0x80, 0x05D0},   // HEBREW LETTER ALEF
      {862, 0x9A, 0x05EA},   // HEBREW LETTER TAV
      {862, 0x9B, 0x00A2},   // CENT SIGN
      {863, 0x84, 0x00C2},   // LATIN CAPITAL LETTER A WITH CIRCUMFLEX
      {863, 0x8D, 0x2017},   // DOUBLE LOW LINE
      {863, 0x98, 0x00A4},   // CURRENCY SIGN
      {865, 0x9B, 0x00F8},   // LATIN SMALL LETTER O WITH STROKE
      {865, 0x9D, 0x00D8},   // LATIN CAPITAL LETTER O WITH STROKE
      {865, 0xAF, 0x00A4},   // CURRENCY SIGN
      {866, 0x80, 0x0410},   // CYRILLIC CAPITAL LETTER A
      {866, 0xA0, 0x0430},   // CYRILLIC SMALL LETTER A
      {866, 0xF0, 0x0401},   // CYRILLIC CAPITAL LETTER IO
      {1125, 0xF2, 0x0490},  // CYRILLIC CAPITAL LETTER GHE WITH UPTURN
      {1125, 0xF4, 0x0404},  // CYRILLIC CAPITAL LETTER UKRAINIAN IE
      {1125, 0xF6, 0x0406},  // CYRILLIC CAPITAL LETTER BYELORUSSIAN-UKRAINIAN I
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code_page << " " << std::hex << c.byte);
    InCodePage in(c.code_page);
    const uint8_t b = static_cast<uint8_t>(c.byte);
    EXPECT_EQ(CodePoint(CodePageGlyph(b)), c.code_point);
    EXPECT_EQ(ConsoleGlyphs(std::string(1, static_cast<char>(b))),
              CodePageGlyph(b));
  }
}

// 00h-7Fh are the PC's glyphs whatever the code page, and the line controls
// pass as themselves.
TEST(CodePage, LowHalfIsTheSameInEveryCodePage) {
  std::vector<std::string> pc;
  for (int b = 0; b < 0x80; ++b) pc.push_back(CodePageGlyph(static_cast<uint8_t>(b)));
  for (int code_page : kCodePages) {
    SCOPED_TRACE(code_page);
    InCodePage in(code_page);
    for (int b = 0; b < 0x80; ++b)
      EXPECT_EQ(CodePageGlyph(static_cast<uint8_t>(b)), pc[static_cast<size_t>(b)])
          << std::hex << b;
    EXPECT_EQ(ConsoleGlyphs("A\r\nB\a\b"), "A\r\nB\a\b");
  }
}

TEST(CodePage, NamesAndChoice) {
  // "437, 737, ..., 866 or 1125", in the tables' order.
  std::vector<std::string> numbers;
  for (int code_page : kCodePages) numbers.push_back(std::to_string(code_page));
  const std::string listed = ChoiceOf(numbers);
  EXPECT_EQ(KnownCodePages(), listed);
  for (int code_page : kCodePages) {
    EXPECT_TRUE(IsKnownCodePage(code_page)) << code_page;
    EXPECT_EQ(CodePageNamed(std::to_string(code_page)), code_page);
  }
  for (std::string_view name :
       {"", "0", "1", "850 ", " 850", "0850", "+850", "-850", "85O", "cp866",
        "IBM866", "1252", "65001", "4294967733", "8660", "866\n"}) {
    EXPECT_EQ(CodePageNamed(name), 0) << name;
  }
  // A number that is no code page changes nothing.
  InCodePage in(866);
  EXPECT_FALSE(UseCodePage(1252));
  EXPECT_FALSE(UseCodePage(0));
  EXPECT_EQ(CodePoint(CodePageGlyph(0x80)), 0x0410);
}

// Long texts are scanned eight bytes at a time: every byte, at every place
// in a word of eight and beside every other kind of byte, must still come
// out as its own glyph.
TEST(ConsoleGlyphs, EveryByteAnywhereInALongText) {
  InCodePage in(866);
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
          glyphs += CodePageGlyph(static_cast<uint8_t>(c));
        }
        ASSERT_EQ(ConsoleGlyphs(text), console) << std::hex << b << " at " << at;
        ASSERT_EQ(GlyphText(text), glyphs) << std::hex << b << " at " << at;
      }
    }
  }
}

}  // namespace

namespace {

// What PutNameGlyphs writes for `name`, behind `before`, which it leaves as
// it is.
std::string NameGlyphs(std::string_view name, std::string before = {}) {
  const size_t at = before.size();
  before.resize(at + kGlyphRoom * name.size() + kGlyphSlack);
  char* end = PutNameGlyphs(&before[at], name);
  before.resize(static_cast<size_t>(end - before.data()));
  return before;
}

// Text from the system shows as its characters; a control, a character
// that reorders or hides text, and every byte that is not part of a
// well-formed character show as the glyphs of their bytes in the code page
// in effect (here 437 and 866), the line controls too: such text never
// breaks its line, rings or moves the cursor.
TEST(NameGlyphs, CharactersAsThemselvesTheRestAsGlyphs) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;  // in code page 437
  } cases[] = {
      {"ASCII", "/srv/mgr\\", "/srv/mgr\\"},
      {"German", "/srv/B\xC3\xBC" "cher", "/srv/B\xC3\xBC" "cher"},
      {"Cyrillic", "\xD0\x94\xD0\xBE\xD0\xBC", "\xD0\x94\xD0\xBE\xD0\xBC"},
      {"four bytes, U+1F600", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
      {"C0: SOH, ESC", "a\x01\x1B[2Jb", "a\u263A\u2190[2Jb"},
      {"C0: CR, LF, BEL and BS", "a\r\nb\a\bc", "a\u266A\u25D9b\u2022\u25D8c"},
      {"C0: NUL, TAB", std::string("a\0\tb", 4), "a \u25CBb"},
      {"DEL", "a\x7F", "a\u2302"},
      {"C1: U+0085, U+009B", "\xC2\x85\xC2\x9B", "\u252C\u00E0\u252C\u00A2"},
      {"U+202E, right-to-left override", "a\xE2\x80\xAE" "b",
       "a\u0393\u00C7\u00ABb"},
      {"U+2028, line separator", "a\xE2\x80\xA8" "b", "a\u0393\u00C7\u00BFb"},
      {"U+2029, paragraph separator", "\xE2\x80\xA9", "\u0393\u00C7\u2310"},
      {"U+200B, zero-width space", "\xE2\x80\x8B", "\u0393\u00C7\u00EF"},
      {"U+2066, an isolate", "\xE2\x81\xA6", "\u0393\u00FC\u00AA"},
      {"U+FEFF, the byte-order mark", "\xEF\xBB\xBFx",
       "\u2229\u2557\u2510x"},
      {"U+00A0, a no-break space, is a character", "a\xC2\xA0" "b",
       "a\xC2\xA0" "b"},
      {"overlong slash", "\xC0\xAF", "\u2514\u00BB"},
      {"overlong NUL, three bytes", "\xE0\x80\x80", "\u03B1\u00C7\u00C7"},
      {"overlong U+20AC, four bytes", "\xF0\x82\x82\xAC",
       "\u2261\u00E9\u00E9\u00BC"},
      {"overlong LF", "\xC0\x8A", "\u2514\u00E8"},
      {"a surrogate, U+D800", "\xED\xA0\x80", "\u03C6\u00E1\u00C7"},
      {"a surrogate, U+DFFF", "\xED\xBF\xBF", "\u03C6\u2510\u2510"},
      {"a surrogate pair, as CESU-8", "\xED\xA0\xBD\xED\xB8\x80",
       "\u03C6\u00E1\u255C\u03C6\u2555\u00C7"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\u2320\u00C9\u00C7\u00C7"},
      {"F5h, no lead byte at all", "\xF5\x80\x80\x80",
       "\u2321\u00C7\u00C7\u00C7"},
      {"a cut sequence at the end", "ab\xD0", "ab\u2568"},
      {"a cut sequence before ASCII", "\xE2\x80x", "\u0393\u00C7x"},
      {"a cut sequence before CR", "\xE2\x80\r", "\u0393\u00C7\u266A"},
      {"a stray continuation byte", "\x80" "a", "\u00C7a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NameGlyphs(c.name), c.shown);
  }
  // Only what is no character follows the code page in effect.
  InCodePage russian(866);
  EXPECT_EQ(NameGlyphs("\xD0\x94 \xD0"), "\xD0\x94 \u2568");
  EXPECT_EQ(NameGlyphs("\x80"), "\u0410");  // 866's 80h
  EXPECT_EQ(NameGlyphs("\xE2\x80\xAE"), "\u0442\u0410\u043E");
  EXPECT_EQ(NameGlyphs("\xC3\xBC", "kept "), "kept \xC3\xBC");
}

std::string Utf8(uint32_t cp) {
  std::string s;
  const auto put = [&s](uint32_t bits) { s += static_cast<char>(bits); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | cp >> 6);
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | cp >> 12);
    put(0x80 | (cp >> 6 & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | cp >> 18);
    put(0x80 | (cp >> 12 & 0x3F));
    put(0x80 | (cp >> 6 & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return s;
}

// The edges of Unicode 15.0's categories Cc, Cf, Zl and Zp, each range's
// first and last point and the points beside them. U+2065 and U+E0002 to
// U+E001F, unassigned, go with the ranges they lie in.
TEST(NameGlyphs, CategoriesCcCfZlZpAsTheGlyphsOfTheirBytes) {
  const uint32_t hidden[] = {
      0x0000,  0x001F,  0x007F,  0x0080,  0x009F,  0x00AD,  0x0600,
      0x0605,  0x061C,  0x06DD,  0x070F,  0x0890,  0x0891,  0x08E2,
      0x180E,  0x200B,  0x200F,  0x2028,  0x2029,  0x202A,  0x202E,
      0x2060,  0x2064,  0x2065,  0x2066,  0x206F,  0xFEFF,  0xFFF9,
      0xFFFB,  0x110BD, 0x110CD, 0x13430, 0x13438, 0x13439, 0x1343F,
      0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0xE0001, 0xE0002, 0xE001F,
      0xE0020, 0xE007F,
  };
  const uint32_t shown[] = {
      0x0020,  0x007E,  0x00A0,  0x00AC,  0x00AE,  0x05FF,  0x0606,
      0x061B,  0x061D,  0x06DC,  0x06DE,  0x070E,  0x0710,  0x088F,
      0x0892,  0x08E1,  0x08E3,  0x180D,  0x180F,  0x200A,  0x2010,
      0x2027,  0x202F,  0x205F,  0x2070,  0xFEFE,  0xFF00,  0xFFF8,
      0xFFFC,  0xFFFD,  0x110BC, 0x110BE, 0x110CC, 0x110CE, 0x1342F,
      0x13440, 0x1BC9F, 0x1BCA4, 0x1D172, 0x1D17B, 0xE0000, 0xE0080,
      0xE0100, 0x10FFFF,
  };
  for (uint32_t cp : hidden) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << cp);
    const std::string bytes = Utf8(cp);
    std::string glyphs;
    for (char b : bytes) glyphs += CodePageGlyph(static_cast<uint8_t>(b));
    EXPECT_EQ(NameGlyphs("a" + bytes + "b"), "a" + glyphs + "b");
  }
  for (uint32_t cp : shown) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << cp);
    const std::string bytes = Utf8(cp);
    EXPECT_EQ(NameGlyphs("a" + bytes + "b"), "a" + bytes + "b");
  }
}

}  // namespace
