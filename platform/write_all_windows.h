// WriteFile until every byte is down.
#ifndef DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_
#define DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_

#include <windows.h>

#include <cstddef>

// 0 when all n bytes were written; otherwise the system error code of the
// failing call, or -1 when WriteFile put down nothing without an error.
long WriteAll(HANDLE handle, const void* buf, size_t n);

#endif  // DO_ZOZE_PLATFORM_WRITE_ALL_WINDOWS_H_
