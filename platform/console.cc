#include "platform/console.h"

#include <string>

#include "platform/code_page.h"
#include "platform/console_system.h"
#include "platform/fatal_error.h"
#include "platform/keyboard_break.h"

namespace {

// The bytes of the console call in hand. One string for every call, since
// the progress display makes thousands of them: its room stays from one
// call to the next.
std::string g_out;

// Whether the last text written left its line open (a progress line): the
// error report must not land behind it.
bool g_line_open = false;

void Emit() {
  if (g_out.empty()) return;
  g_line_open = g_out.back() != '\n';
  ConsoleEmit(g_out);
}

// Every text call: a pending Ctrl-C first, then the glyphs (behind those of
// `first`, already looked up) and the line end in one write.
void Put(std::string_view first, std::string_view text, bool line_end) {
  PollBreak();
  g_out.assign(first);
  AppendConsoleGlyphs(g_out, text);
  if (line_end) g_out += "\r\n";
  Emit();
}

}  // namespace

void PollBreak() {
  if (!BreakRaised()) return;
  ConsoleEmitAfterBreak("^C\r\n");
  EndRun(255);
}

void ConsoleEndLine() {
  if (!g_line_open || !ConsoleIsScreen()) return;
  g_line_open = false;
  (void)ConsoleTryEmit("\r\n");
}

void TextAttr(uint8_t attr) {
  PollBreak();
  ConsoleSetAttribute(attr);
}

void ClearScreen() {
  PollBreak();
  ConsoleClear();
  g_line_open = false;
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
  PollBreak();
  g_out.clear();
  AppendConsoleGlyphs(g_out, before);
  AppendNameGlyphs(g_out, name);
  AppendConsoleGlyphs(g_out, after);
  g_out += "\r\n";
  Emit();
}
