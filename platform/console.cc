#include "platform/console.h"

#include <string>

#include "platform/console_emit.h"
#include "platform/code_page.h"
#include "platform/fatal_error.h"
#include "platform/keyboard_break.h"

namespace {

// Every text call: a pending Ctrl-C first, then the glyphs and the line end
// in one write.
void Put(std::string_view text, bool line_end) {
  PollBreak();
  std::string out = ConsoleGlyphs(text);
  if (line_end) out += "\r\n";
  if (!out.empty()) ConsoleEmit(out);
}

}  // namespace

void PollBreak() {
  if (!BreakRaised()) return;
  ConsoleEmit("^C\r\n");
  EndRun(255);
}

void Write(std::string_view text) { Put(text, false); }
void WriteLn(std::string_view text) { Put(text, true); }
void WriteChar(uint8_t ch) {
  char c = static_cast<char>(ch);
  Put(std::string_view(&c, 1), false);
}
void WriteNumber(int64_t n) { Put(std::to_string(n), false); }
