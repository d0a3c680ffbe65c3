// The code page in effect: the glyph of every byte, as UTF-8.
//
// 00h-7Fh are the PC's own glyphs in every code page: 00h is a space,
// 01h-1Fh and 7Fh are its picture glyphs (09h, TAB, is a circle, 1Bh, ESC,
// an arrow), so none of them is ever a control character. 80h-FFh are the
// letters and box characters of the DOS code page in effect, 437 until a
// run chooses another, so that a sysop reads descriptions kept in the
// code page of the machine they were written on. Only what is shown
// depends on it: no byte of a file, no lookup and no case folding does.
#ifndef DO_ZOZE_PLATFORM_CODE_PAGE_H_
#define DO_ZOZE_PLATFORM_CODE_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code page that `name` names by its number in decimal ("866"), or 0
// when it names none of those known (the tables, code_page_tables.h).
int CodePageNamed(std::string_view name);

bool IsKnownCodePage(int number);
// "437, 737, ..., 866 or 1125": the code pages known, for messages.
std::string KnownCodePages();

// Makes `number` the code page in effect; false, and nothing changes, when
// it is not one of those known.
bool UseCodePage(int number);

// The machine's own DOS code page (SysOemCodePage) when it is one of those
// known, else 437.
int MachineCodePage();

// The UTF-8 text of the glyph that the code page in effect shows for `b`.
const char* CodePageGlyph(uint8_t b);

// The writers of glyphs: each writes at `out` and returns the end of what
// it wrote, and needs room for kGlyphRoom bytes for each byte of the text
// and kGlyphSlack more, which it may write over. The Append forms add the
// same to the end of a string.
constexpr size_t kGlyphRoom = 3;
constexpr size_t kGlyphSlack = 8;

// What the console writes for `text`: CR, LF, BEL and BS as themselves,
// every other byte as its glyph.
char* PutConsoleGlyphs(char* out, std::string_view text);
void AppendConsoleGlyphs(std::string& out, std::string_view text);

// What the console writes for text from the system rather than from the
// area files and the list (KAVOLIN, a name given on the command line, the
// names built from them, every echo of what the user typed), text in the
// system's encoding, UTF-8: each well-formed character as itself, but for
// those that control, reorder or hide text (Unicode's categories Cc, Cf, Zl
// and Zp: C0 with CR, LF, BEL and BS, DEL, C1, the soft hyphen, direction
// marks and overrides, zero-width characters, the byte-order mark, ...),
// whose bytes go out as their glyphs, as does every byte that is not part
// of a well-formed character (overlong forms, surrogates, a cut sequence,
// beyond U+10FFFF). No byte goes out as a control, so such text never
// breaks the line it stands in.
char* PutNameGlyphs(char* out, std::string_view name);

// Every byte of `text` as its glyph, the four line controls included, added
// to the end of `out`: for text that must stay on one line whatever it
// holds.
void AppendGlyphText(std::string& out, std::string_view text);

#endif  // DO_ZOZE_PLATFORM_CODE_PAGE_H_
