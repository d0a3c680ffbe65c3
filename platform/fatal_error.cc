#include "platform/fatal_error.h"

#include "platform/console.h"
#include "platform/fatal_error_system.h"
#include "platform/file_io.h"

void FatalError(int code, std::string_view what, std::string_view object) {
  char report[kErrorReportSize];
  const size_t n = FormatErrorReport(report, code, what, object);
  ConsoleEndLine();
  // Nothing more can be reported if standard output is gone too; a report
  // that a break cut short (a pipe nobody reads) ends the run as the break.
  if (!FileTryWriteAll(StandardOutputFile(), report, n)) PollBreak();
  EndRun(code);
}

void EndRun(int status) {
  ConsoleRestore();
  ExitProcessWith(status);
}

size_t FormatErrorReport(char (&out)[kErrorReportSize], int code,
                         std::string_view what, std::string_view object) {
  size_t n = 0;
  const size_t room = kErrorReportSize - 3;  // keeps ".\r\n" whole
  auto put = [&](std::string_view s) {
    for (char c : s)
      if (n < room) out[n++] = c;
  };
  // The whole number, in three digits at least: a Windows error code can
  // have five.
  unsigned shown = code < 0 ? 0u : static_cast<unsigned>(code);
  char digits[10];
  size_t count = 0;
  do {
    digits[sizeof digits - ++count] = static_cast<char>('0' + shown % 10);
    shown /= 10;
  } while (shown > 0 || count < 3);
  put("Error ");
  put(std::string_view(digits + sizeof digits - count, count));
  put(" at ");
  put(what);
  if (!object.empty()) {
    put(" ");
    put(object);
  }
  out[n++] = '.';
  out[n++] = '\r';
  out[n++] = '\n';
  return n;
}
