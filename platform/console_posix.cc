/*
 * Writes console bytes to one descriptor and turns attributes into SGR sequences. ConsoleStart
 * settles once, from the terminal, TERM and NO_COLOR, whether clearing and colours apply; until
 * then output is plain on descriptor 2. The latest sequence is kept for ConsoleClear, and a flag
 * tells ConsoleRestore whether there is a colour to undo.
 */
#include "platform/console.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/ansi_colour.h"
#include "platform/console_system.h"
#include "platform/fatal_error.h"
#include "platform/file_lease_posix.h"
#include "platform/keyboard_break.h"
#include "platform/start_system.h"
#include "platform/write_all_posix.h"

namespace {

int g_fd = 2;
bool g_terminal = false;  // clear screen works
bool g_colour = false;    // attributes become SGR
bool g_sgr_written = false;
std::string g_current_sgr = "\x1b[0m";

bool EnvSet(const char* name) {
  const char* v = getenv(name);
  return v && *v;
}

}  // namespace

void ConsoleEmit(std::string_view bytes) {
  int err = WriteAll(g_fd, bytes.data(), bytes.size());
  if (err == 0) return;
  // A console that takes no text must not hold the area file from the
  // program that asked for it.
  if (err == EINTR && LeaseLost()) EndForLostLease();
  // Returns only when no break is pending, so what reaches the report is a failure of the write
  // itself. A negative result carries no errno and is shown as EIO.
  PollBreak();
  FatalError(err < 0 ? EIO : err, "console write");
}

bool ConsoleTryEmit(std::string_view bytes) {
  return WriteAll(g_fd, bytes.data(), bytes.size()) == 0;
}

void ConsoleEmitAfterBreak(std::string_view bytes) {
  (void)WriteWithoutWaiting(g_fd, bytes.data(), bytes.size());
}

bool ConsoleIsScreen() { return g_terminal; }

void ConsoleStart(intptr_t handle) {
  g_fd = static_cast<int>(handle);
  const char* term = getenv("TERM");
  g_terminal = isatty(g_fd) && term && *term && strcmp(term, "dumb") != 0;
  g_colour = g_terminal && !EnvSet("NO_COLOR");
  BreakStart();
}

void ConsoleSetAttribute(uint8_t attr) {
  if (!g_colour) return;
  g_current_sgr = SgrForAttribute(attr);
  // Set before the write, since a failed write ends the run through ConsoleRestore, which must
  // still send the reset.
  g_sgr_written = true;
  ConsoleEmit(g_current_sgr);
}

void ConsoleClear() {
  if (!g_terminal) return;
  std::string out;
  if (g_colour) {
    out = g_current_sgr;
    g_sgr_written = true;
  }
  out += "\x1b[2J\x1b[H";
  ConsoleEmit(out);
}

void ConsoleRestore() {
  if (!g_sgr_written) return;
  g_sgr_written = false;
  // After a break, only as far as that needs no waiting.
  if (!ConsoleTryEmit("\x1b[0m") && BreakRaised())
    ConsoleEmitAfterBreak("\x1b[0m");
}
