// The text console: standard error, written unbuffered.
//
// Every call hands its bytes to the system in one write before it returns.
// CR, LF, BEL and BS go out as themselves, every other byte as its glyph in
// the code page in effect (platform/code_page.h); text from the system
// (WriteNameLn) shows its characters, its controls as glyphs too. So nothing
// read from a file or the environment can reach the terminal as a control
// sequence.
//
// Console mode (a terminal that can take colours) shows text attributes as
// colours and clears the screen; NO_COLOR turns the colours off. Plain mode
// (a file, a pipe) writes the text alone as UTF-8, so a run's console stream
// can be logged and compared byte for byte.
//
// Ctrl-C only raises a flag (keyboard_break.h). The next console call
// writes "^C" CR LF instead of its text and ends the run with status 255, so
// a record being written is always finished first; reads of files end the
// run the same way (file_io.h, text_file.h), and so does a console write
// that waits (a full pipe, a stopped terminal). The "^C" line itself is
// written only as far as it can be without waiting. A failed console write
// ends the run through the error report with the system's error number
// (errno, GetLastError).
//
// Each system provides ConsoleRestore, ConsoleStart (start_system.h) and
// the steps of console_system.h (console_posix.cc, console_windows.cc); the
// rest is the same on every system (console.cc).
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
// `before`, that text as its characters (AppendNameGlyphs, code_page.h),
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

// What every console call does first, and what a run that works a long
// stretch without writing to the console calls: after a Ctrl-C, "^C" CR LF
// and the end of the run with status 255; otherwise nothing.
void PollBreak();

// On a screen, CR LF when the last text left its line open (a progress
// line), so that the error report that follows stands on a line of its own;
// nothing in plain mode. It never waits past a break and never reports a
// failure: the report comes next.
void ConsoleEndLine();

// Back to the terminal's default colours if any colour was set. Called by
// every end of the run; a failure here is ignored, as the run is over.
void ConsoleRestore();

#endif  // DO_ZOZE_PLATFORM_CONSOLE_H_
