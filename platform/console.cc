#include "platform/console.h"

#include <string>

#include "platform/code_page.h"
#include "platform/run.h"
#include "platform/system.h"

namespace {

constexpr std::string_view kSgrNormal = "\x1b[0m";

// The bytes of the console call in hand. One string for every call, since
// the progress display makes thousands of them: its room stays from one
// call to the next.
std::string g_out;

// A terminal's colours now, which ClearScreen blanks the screen in.
std::string g_sgr(kSgrNormal);

bool Coloured() {
  return SysConsoleKind() != ConsoleKind::kPlain && GetEnv("NO_COLOR").empty();
}

// Bytes that are the console's already (glyphs, line ends, escapes), in one
// write; a failure ends the run, unless a stop does first.
void Send(std::string_view bytes) {
  if (int err = WriteStream(SysConsole(), bytes)) {
    PollStop();
    FatalError(err == kWroteNothing ? kWriteFault : err, "console write");
  }
}

void Check(int err) {
  if (err != 0) FatalError(err, "console write");
}

// The text call in g_out. Whether it leaves its line open (a progress
// line) is the error report's business: it must not land behind it.
void Emit() {
  if (g_out.empty()) return;
  SetConsoleLineOpen(g_out.back() != '\n');
  Send(g_out);
}

// Every text call: the stop first, then the glyphs (behind those of
// `first`, already looked up) and the line end in one write.
void Put(std::string_view first, std::string_view text, bool line_end) {
  PollStop();
  g_out.assign(first);
  AppendConsoleGlyphs(g_out, text);
  if (line_end) g_out += "\r\n";
  Emit();
}

}  // namespace

std::string SgrForAttribute(uint8_t attr) {
  attr &= 0x7F;
  if (attr == 7) return std::string(kSgrNormal);
  // PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
  // ANSI order.
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  int fg_code = (fg < 8 ? 30 : 90) + kAnsi[fg & 7];
  int bg_code = 40 + kAnsi[bg];
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) +
         "m";
}

void TextAttr(uint8_t attr) {
  PollStop();
  if (!Coloured()) return;
  if (SysConsoleKind() == ConsoleKind::kScreen) {
    Check(SysScreenAttribute(attr));
    return;
  }
  g_sgr = SgrForAttribute(attr);
  SetConsoleReset(kSgrNormal);
  Send(g_sgr);
}

void ClearScreen() {
  PollStop();
  if (SysConsoleKind() == ConsoleKind::kScreen) {
    Check(SysScreenClear());
  } else if (SysConsoleKind() == ConsoleKind::kTerminal) {
    std::string out;
    if (Coloured()) {
      out = g_sgr;
      SetConsoleReset(kSgrNormal);
    }
    Send(out + "\x1b[2J\x1b[H");
  }
  SetConsoleLineOpen(false);
}

void Write(std::string_view text) { Put({}, text, false); }
void WriteLn(std::string_view text) { Put({}, text, true); }
void WriteNumber(int64_t n) { Put({}, std::to_string(n), false); }

ConsoleText PrepareConsoleText(std::string_view text) {
  ConsoleText t;
  AppendConsoleGlyphs(t.glyphs, text);
  return t;
}

void WriteAfter(const ConsoleText& first, std::string_view text) {
  Put(first.glyphs, text, false);
}

void WriteNameLn(std::string_view before, std::string_view name,
                 std::string_view after) {
  PollStop();
  g_out.clear();
  AppendConsoleGlyphs(g_out, before);
  AppendNameGlyphs(g_out, name);
  AppendConsoleGlyphs(g_out, after);
  g_out += "\r\n";
  Emit();
}
