#include "platform/fatal_error.h"

#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/write_all.h"

void FatalError(int code, std::string_view what, std::string_view object) {
  std::string report = "Error ";
  int shown = code < 0 ? 0 : code % 1000;
  report += static_cast<char>('0' + shown / 100);
  report += static_cast<char>('0' + shown / 10 % 10);
  report += static_cast<char>('0' + shown % 10);
  report += " at ";
  report += what;
  if (!object.empty()) {
    report += ' ';
    report += object;
  }
  report += ".\r\n";
  // Nothing more can be reported if standard output is gone too.
  (void)WriteAll(STDOUT_FILENO, report.data(), report.size());
  EndRun(code);
}

void EndRun(int status) {
  ConsoleRestore();
  _exit(status & 0xFF);
}
