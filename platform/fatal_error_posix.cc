#include "platform/fatal_error.h"

#include <unistd.h>

#include "platform/console.h"
#include "platform/write_all_posix.h"

void FatalError(int code, std::string_view what, std::string_view object) {
  char report[kErrorReportSize];
  size_t n = FormatErrorReport(report, code, what, object);
  // Nothing more can be reported if standard output is gone too.
  (void)WriteAll(STDOUT_FILENO, report, n);
  EndRun(code);
}

void EndRun(int status) {
  ConsoleRestore();
  _exit(status & 0xFF);
}
