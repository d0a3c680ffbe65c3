/*
 * Sends console text down one of two paths that ConsoleStart picks once: as wide characters to a
 * console screen buffer, or as unchanged UTF-8 bytes to a file or pipe. Colours and clearing are
 * direct console calls, made only on the first path. The attribute found at the start is kept for
 * ConsoleRestore to put back.
 */
#include "platform/console.h"

#include <windows.h>

#include <string>

#include "platform/console_system.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "platform/keyboard_break.h"
#include "platform/keyboard_break_windows.h"
#include "platform/start_system.h"
#include "platform/wide_text_windows.h"
#include "platform/write_all_windows.h"

namespace {

HANDLE g_handle = nullptr;
bool g_console = false;       // a console screen buffer: WriteConsoleW
bool g_colour = false;        // attributes are set
WORD g_start_attr = 7;        // the console's own, given back at the end
bool g_attr_changed = false;

[[noreturn]] void WriteFailed(long err) {
  // A call that failed without saying why is still a failed write.
  FatalError(err > 0 ? static_cast<int>(err) : ERROR_WRITE_FAULT,
             "console write");
}

// Takes the error number first, before another system call can overwrite it.
[[noreturn]] void CallFailed() {
  WriteFailed(static_cast<long>(GetLastError()));
}

// The text of one console call in one system call: console calls are far
// shorter than the pieces WriteConsoleAll cuts.
long Send(std::string_view utf8) {
  return g_console ? WriteConsoleAll(g_handle, WideText(utf8))
                   : WriteAll(g_handle, utf8.data(), utf8.size());
}

}  // namespace

void ConsoleEmit(std::string_view utf8) {
  long err = Send(utf8);
  if (err == 0) return;
  // A write cut short by Ctrl-C ends here with status 255 and is not reported as an error.
  PollBreak();
  WriteFailed(err);
}

bool ConsoleTryEmit(std::string_view utf8) { return Send(utf8) == 0; }

void ConsoleEmitAfterBreak(std::string_view utf8) {
  DWORD put = 0;
  if (g_console) {
    const std::wstring text = WideText(utf8);
    (void)BreakableWriteConsole(g_handle, text.data(),
                                static_cast<DWORD>(text.size()), &put, true);
  } else {
    (void)BreakableWriteFile(g_handle, utf8.data(),
                             static_cast<DWORD>(utf8.size()), &put, true);
  }
}

bool ConsoleIsScreen() { return g_console; }

void ConsoleStart(intptr_t handle) {
  g_handle = reinterpret_cast<HANDLE>(handle);
  DWORD mode = 0;
  // The call succeeds only on a console handle, so its result is the test; the mode itself goes
  // unused.
  g_console = GetConsoleMode(g_handle, &mode) != 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (g_console && GetConsoleScreenBufferInfo(g_handle, &info))
    g_start_attr = info.wAttributes;
  g_colour = g_console && GetEnv("NO_COLOR").empty();
  BreakStart();
}

void ConsoleSetAttribute(uint8_t attr) {
  if (!g_colour) return;
  // Set ahead of the call because CallFailed also ends the run through ConsoleRestore.
  g_attr_changed = true;
  if (!SetConsoleTextAttribute(g_handle, attr)) CallFailed();
}

void ConsoleClear() {
  if (!g_console) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(g_handle, &info)) CallFailed();
  // Covers the whole buffer, not just the visible window: 80 columns by 300 rows are 24,000 cells.
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                      static_cast<DWORD>(info.dwSize.Y);
  const COORD home = {0, 0};
  DWORD done = 0;
  // The fills leave the cursor where it was, so it is moved last. The chain stops at the first
  // failure, which keeps GetLastError that call's own.
  if (!FillConsoleOutputCharacterW(g_handle, L' ', cells, home, &done) ||
      !FillConsoleOutputAttribute(g_handle, info.wAttributes, cells, home,
                                  &done) ||
      !SetConsoleCursorPosition(g_handle, home))
    CallFailed();
}

void ConsoleRestore() {
  if (!g_attr_changed) return;
  g_attr_changed = false;
  (void)SetConsoleTextAttribute(g_handle, g_start_attr);
}
