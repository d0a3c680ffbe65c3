/*
 * Writes a buffer in bounded chunks until nothing is left, going on behind whatever part each call
 * reports as written. The plain and console loops go through the breakable calls, while the
 * positioned one uses WriteFile directly.
 */
#include "platform/write_all_windows.h"

#include "platform/keyboard_break_windows.h"

long WriteAll(HANDLE handle, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    // WriteFile counts in DWORDs; a gigabyte a call is plenty.
    DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD written = 0;
    if (!BreakableWriteFile(handle, p, chunk, &written)) {
      DWORD err = GetLastError();
      // Zero means success to the caller, so a failure that left no error code becomes -1.
      return err ? static_cast<long>(err) : -1;
    }
    if (written == 0) return -1;
    p += written;
    n -= written;
  }
  return 0;
}

long WriteAllAt(HANDLE handle, int64_t offset, const void* buf, size_t n,
                size_t* stored) {
  const char* p = static_cast<const char*>(buf);
  if (stored) *stored = 0;
  while (n > 0) {
    DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    OVERLAPPED at = {};
    // The offset is split into two 32-bit halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    DWORD written = 0;
    if (!WriteFile(handle, p, chunk, &written, &at)) {
      DWORD err = GetLastError();
      return err ? static_cast<long>(err) : -1;
    }
    if (written == 0) return -1;
    p += written;
    offset += written;
    n -= written;
    if (stored) *stored += written;
  }
  return 0;
}

long WriteConsoleAll(HANDLE handle, std::wstring_view text) {
  const wchar_t* p = text.data();
  size_t left = text.size();
  // Counts are in UTF-16 units, not bytes: 40000 of them go out as 16384, 16384 and 7232.
  while (left > 0) {
    // Older consoles fail a write that does not fit their 64 KiB buffer.
    DWORD chunk = left > 16384 ? 16384 : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!BreakableWriteConsole(handle, p, chunk, &written)) {
      DWORD err = GetLastError();
      return err ? static_cast<long>(err) : -1;
    }
    if (written == 0) return -1;
    p += written;
    left -= written;
  }
  return 0;
}
