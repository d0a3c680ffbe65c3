#include "platform/start.h"

#include <signal.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/environment.h"

void PlatformStart(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  EnvironmentStart(argc, argv);
  ConsoleStart(STDERR_FILENO);
}
