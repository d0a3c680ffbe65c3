#include "platform/start.h"

#include <windows.h>

#include <new>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"

namespace {

// The console's and the strings' own allocations fail as Allocate does,
// with error 203, rather than aborting the run.
void OnNoMemory() { FatalError(kErrorNoMemory, "allocate", "memory"); }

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

void PlatformStart(int argc, char** argv) {
  DropStaleStandardHandles();
  std::set_new_handler(OnNoMemory);
  EnvironmentStart(argc, argv);
  ConsoleStart(reinterpret_cast<intptr_t>(GetStdHandle(STD_ERROR_HANDLE)));
}
