#include "platform/code_page.h"

#include <cstdint>
#include <cstring>

#include "platform/code_page_tables.h"
#include "platform/eight_bytes.h"
#include "platform/system.h"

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
// CR, LF, BEL and BS: the rest go glyph by glyph. Text is mostly plain
// ASCII, so eight bytes are copied at a time and kept up to the first byte
// that is no glyph of its own, which is then written over.
char* PutGlyphs(char* out, std::string_view text, bool line_controls) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::memcpy(out, p, 8);
      const uint64_t failing = NotPrintable(LoadWord(p));
      if (failing == 0) {
        p += 8;
        out += 8;
        continue;
      }
      const int run = __builtin_ctzll(failing) / 8;
      p += run;
      out += run;
    }
    const uint8_t c = *p++;
    if ((c >= 0x20 && c < 0x7F) || (line_controls && IsLineControl(c))) {
      *out++ = static_cast<char>(c);
      continue;
    }
    // Three bytes at most and a NUL behind them, which the copy takes too.
    const char* g = Glyph(c);
    std::memcpy(out, g, 4);
    out += g[1] == 0 ? 1 : g[2] == 0 ? 2 : 3;
  }
  return out;
}

// What a Put function writes, added to the end of `out`.
template <char* (*Put)(char*, std::string_view)>
void Append(std::string& out, std::string_view text) {
  const size_t at = out.size();
  out.resize(at + kGlyphRoom * text.size() + kGlyphSlack);
  out.resize(static_cast<size_t>(Put(&out[at], text) - out.data()));
}

char* PutTextGlyphs(char* out, std::string_view text) {
  return PutGlyphs(out, text, false);
}

// The length of the well-formed UTF-8 character at the start of `text`,
// its code point in `cp`; 0 for bytes that are none: a stray or missing
// continuation byte (a cut sequence), an overlong form, a surrogate, a code
// point beyond U+10FFFF.
size_t Utf8Character(std::string_view text, uint32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0x80;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
    cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(k) & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return length;
}

// The characters a name keeps as the glyphs of its bytes although they are
// well formed: those that control, reorder or hide the text around them,
// Unicode 15.0's categories Cc (the C0 controls, DEL, C1), Cf (the soft
// hyphen, direction marks, embeddings, overrides and isolates, zero-width
// spaces and joiners, the byte-order mark, the interlinear annotation
// controls, the tags, and the format controls of single scripts), Zl and Zp
// (U+2028, U+2029). U+2060 to U+206F and U+E0001 to U+E007F are held whole,
// their few unassigned points with them, so that a later Unicode that
// fills them changes nothing here. In order, so that a look-up can stop at
// the first range that lies beyond.
struct CodeRange {
  uint32_t first, last;
};
constexpr CodeRange kHiddenOrControl[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE007F},
};

bool HidesOrControls(uint32_t cp) {
  for (const CodeRange& r : kHiddenOrControl) {
    if (cp < r.first) return false;
    if (cp <= r.last) return true;
  }
  return false;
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

int MachineCodePage() {
  const int oem = SysOemCodePage();
  return IsKnownCodePage(oem) ? oem : 437;
}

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

char* PutConsoleGlyphs(char* out, std::string_view text) {
  return PutGlyphs(out, text, true);
}

char* PutNameGlyphs(char* out, std::string_view name) {
  while (!name.empty()) {
    size_t length = 1;
    uint32_t cp = static_cast<uint8_t>(name[0]);
    if (cp >= 0x80) length = Utf8Character(name, cp);
    const bool shown = length > 0 && !HidesOrControls(cp);
    if (length == 0) length = 1;  // a byte that is no character: its glyph
    if (shown) {
      std::memcpy(out, name.data(), length);
      out += length;
    } else {  // CR, LF, BEL and BS too: a name never breaks its line
      out = PutGlyphs(out, name.substr(0, length), false);
    }
    name.remove_prefix(length);
  }
  return out;
}

void AppendConsoleGlyphs(std::string& out, std::string_view text) {
  Append<PutConsoleGlyphs>(out, text);
}

void AppendGlyphText(std::string& out, std::string_view text) {
  Append<PutTextGlyphs>(out, text);
}
