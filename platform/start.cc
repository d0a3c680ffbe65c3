#include "platform/start.h"

#include <signal.h>
#include <unistd.h>

#include <new>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"

namespace {

// The console's and the strings' own allocations fail as Allocate does,
// with error 203, rather than aborting the run.
void OnNoMemory() { FatalError(kErrorNoMemory, "allocate", "memory"); }

}  // namespace

void PlatformStart(int argc, char** argv) {
  std::set_new_handler(OnNoMemory);
  signal(SIGPIPE, SIG_IGN);
  EnvironmentStart(argc, argv);
  ConsoleStart(STDERR_FILENO);
}
