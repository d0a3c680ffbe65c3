#include "platform/fatal_error.h"

#include <windows.h>

#include "platform/console.h"
#include "platform/write_all_windows.h"

void FatalError(int code, std::string_view what, std::string_view object) {
  char report[kErrorReportSize];
  size_t n = FormatErrorReport(report, code, what, object);
  // Nothing more can be reported if standard output is gone too.
  (void)WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), report, n);
  EndRun(code);
}

// Windows keeps the whole number as the exit code, so a system error code
// above 255 reaches the caller as it is.
void EndRun(int status) {
  ConsoleRestore();
  ExitProcess(static_cast<UINT>(status));
}
