// The text console: standard error, written unbuffered.
//
// Every call hands its bytes to the system in one write before it returns,
// the stop looked at first (PollStop, run.h): after a Ctrl-C it writes "^C"
// CR LF instead of its text and ends the run with status 255, so a record
// being written is always finished first. CR, LF, BEL and BS go out as
// themselves, every other byte as its glyph in the code page in effect
// (code_page.h); text from the system (WriteNameLn) shows its characters,
// its controls as glyphs too. So nothing read from a file or the
// environment reaches the terminal as a control sequence.
//
// A terminal (ConsoleKind, system.h) shows text attributes as ANSI colours
// and clears the screen with escapes; a Windows console does both by its
// own calls; NO_COLOR turns the colours off. Plain mode (a file, a pipe)
// writes the text alone as UTF-8, so a run's console can be logged and
// compared byte for byte. A failed write ends the run through the error
// report with the system's error number.
#ifndef DO_ZOZE_PLATFORM_CONSOLE_H_
#define DO_ZOZE_PLATFORM_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

// PC text attribute: low nibble foreground, bits 4-6 background.
void TextAttr(uint8_t attr);
// Blanks the screen in the current attribute, cursor to the top left.
void ClearScreen();
void Write(std::string_view text);
// The text, then CR LF.
void WriteLn(std::string_view text);
void WriteNumber(int64_t n);
// A line with text from the system in it (KAVOLIN, a name given on the
// command line, a name built from them, an echo of what the user typed):
// `before`, that text as its characters (PutNameGlyphs, code_page.h),
// `after` and CR LF, in one write; however the text ends, the line ends
// there. Text from the files never goes here.
void WriteNameLn(std::string_view before, std::string_view name,
                 std::string_view after = {});

// Text that is shown again and again (the blanking of the progress line),
// its glyphs looked up once, in the code page in effect when it is made.
struct ConsoleText {
  std::string glyphs;
};
ConsoleText PrepareConsoleText(std::string_view text);
// `first`, then `text`, in one write.
void WriteAfter(const ConsoleText& first, std::string_view text);

// The SGR sequence that shows a PC attribute on a terminal: attribute 7,
// the normal one, is the terminal's own colours (ESC[0m); any other is
// ESC[0;FG;BGm, a foreground of 8 to 15 in the bright codes, the blink bit
// without a colour of its own.
std::string SgrForAttribute(uint8_t attr);

#endif  // DO_ZOZE_PLATFORM_CONSOLE_H_
