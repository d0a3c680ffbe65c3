#include "platform/fatal_error.h"

#include <unistd.h>

#include "platform/console.h"
#include "platform/write_all.h"

void FatalError(int code, std::string_view what, std::string_view object) {
  // Built without the heap, since running out of it is reported here too.
  char report[256];
  size_t n = 0;
  const size_t room = sizeof report - 3;  // keeps ".\r\n" whole
  auto put = [&](std::string_view s) {
    for (char c : s)
      if (n < room) report[n++] = c;
  };
  int shown = code < 0 ? 0 : code % 1000;
  const char digits[3] = {static_cast<char>('0' + shown / 100),
                          static_cast<char>('0' + shown / 10 % 10),
                          static_cast<char>('0' + shown % 10)};
  put("Error ");
  put(std::string_view(digits, 3));
  put(" at ");
  put(what);
  if (!object.empty()) {
    put(" ");
    put(object);
  }
  report[n++] = '.';
  report[n++] = '\r';
  report[n++] = '\n';
  // Nothing more can be reported if standard output is gone too.
  (void)WriteAll(STDOUT_FILENO, report, n);
  EndRun(code);
}

void EndRun(int status) {
  ConsoleRestore();
  _exit(status & 0xFF);
}
