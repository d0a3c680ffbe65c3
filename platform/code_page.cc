#include "platform/code_page.h"

#include <cstdint>

#include "platform/code_page_tables.h"
#include "platform/eight_bytes.h"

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

// The high bit of each of the eight bytes of `w` that is not in 20h to
// 7Eh: set where a byte is below 20h, at 80h or above, or 7Fh. Only a
// failing byte starts a borrow, so the lowest bit set is always a failing
// byte's, and no word of passing bytes is taken for a failing one.
uint64_t NotPrintable(uint64_t w) {
  const uint64_t below_space = w - 0x20 * kEachByte;
  const uint64_t del = w ^ (0x7F * kEachByte);
  return (w | below_space | (del - kEachByte)) & kHighBits;
}

bool IsLineControl(uint8_t c) {
  return c == '\r' || c == '\n' || c == '\a' || c == '\b';
}

// Bytes 20h to 7Eh are their own glyphs, and with the line controls so are
// CR, LF, BEL and BS: runs of them are copied whole, the rest glyph by glyph.
// Text is mostly plain ASCII, so runs are found eight bytes at a time, and
// a word that holds another byte is stepped into up to that byte.
void AppendGlyphs(std::string& out, std::string_view text,
                  bool line_controls) {
  const uint8_t* const begin = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = begin + text.size();
  const uint8_t* run = begin;
  const uint8_t* p = begin;
  auto flush = [&](const uint8_t* to) {
    out.append(reinterpret_cast<const char*>(run),
               static_cast<size_t>(to - run));
  };
  while (p < end) {
    if (end - p >= 8) {
      const uint64_t failing = NotPrintable(LoadWord(p));
      if (failing == 0) {
        p += 8;
        continue;
      }
      p += __builtin_ctzll(failing) / 8;
    }
    const uint8_t c = *p;
    if ((c >= 0x20 && c < 0x7F) || (line_controls && IsLineControl(c))) {
      ++p;
      continue;
    }
    flush(p);
    out.append(Glyph(c));
    run = ++p;
  }
  flush(end);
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

const char* CodePageGlyph(uint8_t b) { return Glyph(b); }

void AppendConsoleGlyphs(std::string& out, std::string_view text) {
  AppendGlyphs(out, text, true);
}

void AppendGlyphText(std::string& out, std::string_view text) {
  AppendGlyphs(out, text, false);
}
