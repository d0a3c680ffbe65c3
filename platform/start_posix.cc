#include "platform/start_system.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A run started with standard output or error closed would hand those
// numbers to the area files it opens, and the console and the error report
// would then write into them. An O_PATH descriptor holds each free number
// instead: writes to it fail with EBADF, just as to the closed one.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    int held = open("/dev/null", O_PATH);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

}  // namespace

void SystemStart() {
  HoldStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  // A write that meets the file-size limit then fails with EFBIG, which is
  // reported, rather than ending the run without a word.
  signal(SIGXFSZ, SIG_IGN);
}
