// Code page 437: the glyph of every byte, as UTF-8.
#ifndef DO_ZOZE_PLATFORM_CP437_H_
#define DO_ZOZE_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 text of the glyph that code page 437 shows for `b`. 00h is a
// space; 01h-1Fh and 7Fh are the PC's picture glyphs (09h, TAB, is a circle,
// 1Bh, ESC, an arrow), so none of them is ever a control character.
const char* Cp437Glyph(uint8_t b);

// What the console writes for these bytes: CR, LF, BEL and BS as
// themselves, every other byte as its glyph.
std::string ConsoleGlyphs(std::string_view text);

// Every byte as its glyph, the four line controls included, for text that
// must stay on one line whatever it holds.
std::string GlyphText(std::string_view text);
// GlyphText added to the end of `out`.
void AppendGlyphText(std::string& out, std::string_view text);

#endif  // DO_ZOZE_PLATFORM_CP437_H_
