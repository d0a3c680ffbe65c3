#include "platform/start_system.h"

#include <windows.h>

namespace {

// A parent may hand over a standard handle that is not open in this
// process. Its value could then be given to an area file the tool opens,
// and the console or the error report would write into that file. Such a
// handle is dropped instead: writes to it fail with ERROR_INVALID_HANDLE,
// just as to the stale one.
void DropStaleStandardHandles() {
  const DWORD kWhich[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                          STD_ERROR_HANDLE};
  for (DWORD which : kWhich) {
    HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) continue;
    SetLastError(ERROR_SUCCESS);
    if (GetFileType(h) == FILE_TYPE_UNKNOWN &&
        GetLastError() == ERROR_INVALID_HANDLE)
      SetStdHandle(which, nullptr);
  }
}

}  // namespace

void SystemStart() {
  DropStaleStandardHandles();
  // A caller may have started the run with Ctrl-C turned off (start /b, a
  // new process group); the break must still reach it.
  SetConsoleCtrlHandler(nullptr, FALSE);
}
