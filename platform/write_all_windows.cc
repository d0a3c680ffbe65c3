#include "platform/write_all_windows.h"

long WriteAll(HANDLE handle, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    // WriteFile counts in DWORDs; a gigabyte a call is plenty.
    DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD written = 0;
    if (!WriteFile(handle, p, chunk, &written, nullptr)) {
      DWORD err = GetLastError();
      return err ? static_cast<long>(err) : -1;
    }
    if (written == 0) return -1;
    p += written;
    n -= written;
  }
  return 0;
}
