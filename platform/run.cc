#include "platform/run.h"

#include <new>
#include <utility>

#include "platform/system.h"

namespace {

// How far the run's end has come: a stop that comes then changes nothing,
// but for a break while the error report is being written.
enum class Ending { kNot, kReporting, kExiting };
Ending g_ending = Ending::kNot;

intptr_t g_alone = kNoFile;
const char* g_alone_label = "";

bool g_line_open = false;
std::string_view g_reset;

// The strings' own allocations fail as Allocate does, rather than abort.
void OnNoMemory() { FatalError(kErrorNoMemory, "allocate", "memory"); }

}  // namespace

void PlatformStart(int argc, char** argv) {
  SysStart(argc, argv);
  std::set_new_handler(OnNoMemory);
  SysConsoleStart(SysStandardError());
}

bool PollStop() {
  const StopReason why = SysStop();
  if (why == StopReason::kNone) return false;
  if (g_ending == Ending::kExiting ||
      (g_ending == Ending::kReporting && why != StopReason::kBreak))
    return true;
  if (why == StopReason::kBreak) {
    // One write, which the stop ends where it would wait; a console that
    // takes nothing now takes no colours back either.
    size_t put = 0;
    if (SysWrite(SysConsole(), "^C\r\n", 4, put) == kInterrupted && put == 0)
      g_reset = {};
    EndRun(kBreakStatus);
  }
  if (g_alone != kNoFile)
    if (const int err = SysFlush(g_alone))
      WriteFailed(err, "flush", g_alone_label);
  FatalError(kErrorShortWrite, "lease", g_alone_label);
}

void EndRun(int status) {
  g_ending = Ending::kExiting;
  SysScreenRestore();
  if (!g_reset.empty())
    (void)WriteStream(SysConsole(), std::exchange(g_reset, {}));
  SysExit(status);
}

void FatalError(int code, std::string_view what, std::string_view object) {
  char report[kErrorReportSize];
  const size_t n = FormatErrorReport(report, code, what, object);
  if (g_ending == Ending::kNot) g_ending = Ending::kReporting;
  // Its failure is not reported: the report comes next.
  if (g_line_open && SysConsoleKind() != ConsoleKind::kPlain) {
    g_line_open = false;
    (void)WriteStream(SysConsole(), "\r\n");
  }
  // Nothing more can be reported where standard output is gone too.
  if (WriteStream(SysStandardOutput(), std::string_view(report, n)) != 0)
    PollStop();
  EndRun(code);
}

void WriteFailed(int err, std::string_view what, std::string_view object) {
  FatalError(err < 0 || SysFullDisk(err) ? kErrorShortWrite : err, what,
             object);
}

int WriteStream(intptr_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t put = 0;
    const int err = SysWrite(handle, bytes.data(), bytes.size(), put);
    bytes.remove_prefix(put);
    if (err == kInterrupted) {
      if (PollStop()) return kInterrupted;
    } else if (err != 0) {
      return err;
    }
  }
  return 0;
}

void SetAloneFile(intptr_t handle, const char* label) {
  g_alone = handle;
  g_alone_label = label;
}

void ForgetAloneFile(intptr_t handle) {
  if (handle == g_alone) g_alone = kNoFile;
}

void SetConsoleLineOpen(bool open) { g_line_open = open; }
void SetConsoleReset(std::string_view bytes) { g_reset = bytes; }

size_t FormatErrorReport(char (&out)[kErrorReportSize], int code,
                         std::string_view what, std::string_view object) {
  size_t n = 0;
  const size_t room = kErrorReportSize - 3;  // keeps ".\r\n" whole
  auto put = [&](std::string_view s) {
    for (char c : s)
      if (n < room) out[n++] = c;
  };
  // The whole number, in three digits at least: a Windows error code can
  // have five.
  unsigned shown = code < 0 ? 0u : static_cast<unsigned>(code);
  char digits[10];
  size_t count = 0;
  do {
    digits[sizeof digits - ++count] = static_cast<char>('0' + shown % 10);
    shown /= 10;
  } while (shown > 0 || count < 3);
  put("Error ");
  put(std::string_view(digits + sizeof digits - count, count));
  put(" at ");
  put(what);
  if (!object.empty()) {
    put(" ");
    put(object);
  }
  out[n++] = '.';
  out[n++] = '\r';
  out[n++] = '\n';
  return n;
}
