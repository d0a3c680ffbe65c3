#include "platform/keyboard_break.h"

#include <windows.h>

#include <atomic>

#include "platform/keyboard_break_windows.h"

namespace {

std::atomic<bool> g_break{false};

// The thread that reads and writes (a real handle, which
// CancelSynchronousIo needs), and whether it is in a call that the handler
// may cancel. The lock keeps a cancel from landing on whatever that thread
// does after the call, such as a record's write; it needs no start-up, so a
// call works before BreakStart too, or without it, as in a test.
HANDLE g_worker = nullptr;
SRWLOCK g_wait_lock = SRWLOCK_INIT;
bool g_waiting = false;

void SetWaiting(bool waiting) {
  AcquireSRWLockExclusive(&g_wait_lock);
  g_waiting = waiting;
  ReleaseSRWLockExclusive(&g_wait_lock);
}

// `call` as a call the break cancels; after a break it is not made at all,
// unless `after_break`, and fails with ERROR_OPERATION_ABORTED.
template <typename Call>
BOOL Cancellable(bool after_break, Call call) {
  SetWaiting(true);
  BOOL ok = FALSE;
  DWORD err = ERROR_OPERATION_ABORTED;
  if (after_break || !g_break) {
    ok = call();
    if (!ok) err = GetLastError();
  }
  SetWaiting(false);
  if (!ok) SetLastError(err);
  return ok;
}

// Runs on a thread the system starts for the event, and never returns: a
// handler thread still on its way out when the process exits can take the
// whole process down with it under Wine (a kill in place of the exit
// status). The reader may have looked at the flag just before it went up
// and not yet begun its read, which a cancel now would miss; so the call in
// progress is cancelled again every few milliseconds until the run ends.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_break = true;
  for (;;) {
    AcquireSRWLockExclusive(&g_wait_lock);
    if (g_waiting && g_worker) CancelSynchronousIo(g_worker);
    ReleaseSRWLockExclusive(&g_wait_lock);
    Sleep(10);
  }
}

}  // namespace

void BreakStart() {
  // Without a handle of its own, a call simply cannot be cancelled.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
                       GetCurrentProcess(), &g_worker, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    g_worker = nullptr;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool BreakRaised() { return g_break; }

BOOL BreakableReadFile(HANDLE handle, void* buf, DWORD n, DWORD* got) {
  *got = 0;
  return Cancellable(false,
                     [&] { return ReadFile(handle, buf, n, got, nullptr); });
}

BOOL BreakableWriteFile(HANDLE handle, const void* buf, DWORD n, DWORD* put,
                        bool after_break) {
  *put = 0;
  return Cancellable(after_break,
                     [&] { return WriteFile(handle, buf, n, put, nullptr); });
}

BOOL BreakableWriteConsole(HANDLE handle, const wchar_t* text, DWORD n,
                           DWORD* put, bool after_break) {
  *put = 0;
  return Cancellable(after_break, [&] {
    return WriteConsoleW(handle, text, n, put, nullptr);
  });
}
