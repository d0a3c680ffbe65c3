// WriteFile until every byte is down, WriteConsoleW until every character
// is.
#ifndef DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_
#define DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// 0 when all n bytes were written; otherwise the system error code of the
// failing call, or -1 when WriteFile put down nothing without an error. A
// keyboard break ends it: after the break, before its first write or in one
// that waits (a pipe nobody reads), it fails with ERROR_OPERATION_ABORTED.
long WriteAll(HANDLE handle, const void* buf, size_t n);

// The same from byte `offset` of a file on, the position given with each
// call (OVERLAPPED on a synchronous handle); `stored`, when given, gets how
// many bytes went down, also when a call failed. A break never cuts it: a
// record being written is finished first.
long WriteAllAt(HANDLE handle, int64_t offset, const void* buf, size_t n,
                size_t* stored = nullptr);

// WriteAll for text on a console screen buffer.
long WriteConsoleAll(HANDLE handle, std::wstring_view text);

#endif  // DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_
