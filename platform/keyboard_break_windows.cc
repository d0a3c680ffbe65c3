#include "platform/keyboard_break.h"

#include <windows.h>

#include <atomic>

#include "platform/keyboard_break_windows.h"

namespace {

std::atomic<bool> g_break{false};

// The thread that reads (a real handle, which CancelSynchronousIo needs),
// and whether it is in a read that the handler may cancel. The lock keeps a
// cancel from landing on whatever that thread does after the read, such as
// the console's "^C" or a record's write; it needs no start-up, so a read
// works before BreakStart too, or without it, as in a test.
HANDLE g_reader = nullptr;
SRWLOCK g_read_lock = SRWLOCK_INIT;
bool g_reading = false;

void SetReading(bool reading) {
  AcquireSRWLockExclusive(&g_read_lock);
  g_reading = reading;
  ReleaseSRWLockExclusive(&g_read_lock);
}

// Runs on a thread the system starts for the event, and never returns: a
// handler thread still on its way out when the process exits can take the
// whole process down with it under Wine (a kill in place of the exit
// status). The reader may have looked at the flag just before it went up
// and not yet begun its read, which a cancel now would miss; so the read in
// progress is cancelled again every few milliseconds until the run ends.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_break = true;
  for (;;) {
    AcquireSRWLockExclusive(&g_read_lock);
    if (g_reading && g_reader) CancelSynchronousIo(g_reader);
    ReleaseSRWLockExclusive(&g_read_lock);
    Sleep(10);
  }
}

}  // namespace

void BreakStart() {
  // Without a handle of its own, a read simply cannot be cancelled.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
                       GetCurrentProcess(), &g_reader, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    g_reader = nullptr;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool BreakRaised() { return g_break; }

BOOL BreakableReadFile(HANDLE handle, void* buf, DWORD n, DWORD* got) {
  *got = 0;
  SetReading(true);
  BOOL ok = FALSE;
  DWORD err = ERROR_OPERATION_ABORTED;
  if (!g_break) {
    ok = ReadFile(handle, buf, n, got, nullptr);
    if (!ok) err = GetLastError();
  }
  SetReading(false);
  if (!ok) SetLastError(err);
  return ok;
}
