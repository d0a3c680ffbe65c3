// The Windows read that a keyboard break can end.
#ifndef DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_
#define DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_

#include <windows.h>

// ReadFile of `handle` on the thread that BreakStart ran on, which the
// break's handler cancels: after a break it fails with
// ERROR_OPERATION_ABORTED, whether the break came before the read or while
// it waited.
BOOL BreakableReadFile(HANDLE handle, void* buf, DWORD n, DWORD* got);

#endif  // DO_ZOZE_PLATFORM_KEYBOARD_BREAK_WINDOWS_H_
