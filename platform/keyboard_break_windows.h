// The Windows reads and writes that a keyboard break can end.
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_

#include <windows.h>

// ReadFile of `handle` on the thread that BreakStart ran on, which the
// break's handler cancels: after a break it fails with
// ERROR_OPERATION_ABORTED, whether the break came before the read or while
// it waited.
BOOL BreakableReadFile(HANDLE handle, void* buf, DWORD n, DWORD* got);

// WriteFile and WriteConsoleW the same way: a write that waits (a pipe
// nobody reads, a console held still) is cancelled by the break. With
// `after_break`, for the last words of a broken run (its "^C" line), the
// write is made also after the break, and cancelled within milliseconds
// where it waits.
BOOL BreakableWriteFile(HANDLE handle, const void* buf, DWORD n, DWORD* put,
                        bool after_break = false);
BOOL BreakableWriteConsole(HANDLE handle, const wchar_t* text, DWORD n,
                           DWORD* put, bool after_break = false);

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_
