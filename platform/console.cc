#include "platform/console.h"

#include <cstring>
#include <string>

#include "platform/code_page.h"
#include "platform/run.h"
#include "platform/system.h"

namespace {

constexpr std::string_view kSgrNormal = "\x1b[0m";

// Room for the bytes of the console call in hand, as long as the longest
// call so far: the progress display makes thousands of calls, whose glyphs
// are written straight into it.
std::string g_out;

char* Room(size_t n) {
  if (g_out.size() < n) g_out.resize(n);
  return g_out.data();
}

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

// A text call's bytes, from the start of g_out to `end`. Whether it leaves
// its line open (a progress line) is the error report's business: it must
// not land behind it.
void Emit(const char* end) {
  const size_t n = static_cast<size_t>(end - g_out.data());
  if (n == 0) return;
  SetConsoleLineOpen(end[-1] != '\n');
  Send(std::string_view(g_out.data(), n));
}

char* PutLineEnd(char* out, bool line_end) {
  if (!line_end) return out;
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

// Every text call: the stop first, then the glyphs (behind those of
// `first`, already looked up) and the line end in one write.
void Put(std::string_view first, std::string_view text, bool line_end) {
  PollStop();
  char* out = Room(first.size() + kGlyphRoom * text.size() + kGlyphSlack + 2);
  if (!first.empty()) std::memcpy(out, first.data(), first.size());
  out = PutConsoleGlyphs(out + first.size(), text);
  Emit(PutLineEnd(out, line_end));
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
  char* out = Room(kGlyphRoom * (before.size() + name.size() + after.size()) +
                   kGlyphSlack + 2);
  out = PutConsoleGlyphs(out, before);
  out = PutNameGlyphs(out, name);
  out = PutConsoleGlyphs(out, after);
  Emit(PutLineEnd(out, true));
}
