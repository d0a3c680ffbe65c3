#include "platform/code_page.h"

#include <cstdint>
#include <cstring>

#include "platform/code_page_tables.h"

namespace {

// 00h-7Fh, sixteen bytes a row; the comment names the row's first byte. The
// source is UTF-8, so each literal is already the glyph's UTF-8 text. These
// are the glyphs of the PC's font, which the code pages share; iconv would
// give control characters for 00h-1Fh and 7Fh.
const char kLowGlyphs[128][4] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 00h
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 10h
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 20h
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 30h
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 40h
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 50h
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 60h
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 70h
};

// 80h-FFh of the code page in effect: 437, the first table, until a run
// chooses another.
const CodePageTable* g_in_effect = kCodePageTables;

const CodePageTable* TableOf(int number) {
  for (size_t k = 0; k < kCodePageCount; ++k)
    if (kCodePageTables[k].number == number) return &kCodePageTables[k];
  return nullptr;
}

const char* Glyph(uint8_t b) {
  return b < 0x80 ? kLowGlyphs[b] : g_in_effect->high[b - 0x80];
}

// True when all eight bytes of `w` lie in 20h to 7Eh: no high bit, none
// below 20h, none equal to 7Fh. Each test sets a byte's high bit where the
// byte fails it; borrows only start at a failing byte, so a passing word is
// never taken for a failing one, and the byte loop looks at a failing one.
bool EightPrintable(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t below_space = w - 0x20 * kOnes;
  const uint64_t del = w ^ (0x7F * kOnes);
  return ((w | below_space | (del - kOnes)) & kHigh) == 0;
}

// Bytes 20h to 7Eh are their own glyphs, and with the line controls so are
// CR, LF, BEL and BS: runs of them are copied whole, the rest glyph by glyph.
// Text is mostly plain ASCII, so runs are found eight bytes at a time.
void AppendGlyphs(std::string& out, std::string_view text,
                  bool line_controls) {
  const char* run = text.data();
  const char* p = run;
  const char* end = text.data() + text.size();
  while (p < end) {
    if (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      if (EightPrintable(w)) {
        p += 8;
        continue;
      }
    }
    const uint8_t c = static_cast<uint8_t>(*p);
    if ((c >= 0x20 && c < 0x7F) ||
        (line_controls &&
         (c == '\r' || c == '\n' || c == '\a' || c == '\b'))) {
      ++p;
      continue;
    }
    out.append(run, static_cast<size_t>(p - run));
    out.append(Glyph(c));
    run = ++p;
  }
  out.append(run, static_cast<size_t>(end - run));
}

}  // namespace

int CodePageNamed(std::string_view name) {
  // Decimal digits alone, at most four and with no leading zero: "0866",
  // "+866" and " 866" name nothing.
  if (name.empty() || name.size() > 4 || name[0] == '0') return 0;
  int number = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return TableOf(number) ? number : 0;
}

bool IsKnownCodePage(int number) { return TableOf(number) != nullptr; }

std::string KnownCodePages() {
  std::string out;
  for (size_t k = 0; k < kCodePageCount; ++k) {
    if (k > 0) out += k + 1 < kCodePageCount ? ", " : " or ";
    out += std::to_string(kCodePageTables[k].number);
  }
  return out;
}

bool UseCodePage(int number) {
  const CodePageTable* table = TableOf(number);
  if (!table) return false;
  g_in_effect = table;
  return true;
}

int CodePageInEffect() { return g_in_effect->number; }

const char* CodePageGlyph(uint8_t b) { return Glyph(b); }

std::string ConsoleGlyphs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendGlyphs(out, text, true);
  return out;
}

std::string GlyphText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendGlyphs(out, text, false);
  return out;
}

void AppendGlyphText(std::string& out, std::string_view text) {
  AppendGlyphs(out, text, false);
}
