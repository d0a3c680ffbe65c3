#include "platform/start.h"

#include <new>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "platform/file_io.h"
#include "platform/start_system.h"

namespace {

// The console's and the strings' own allocations fail as Allocate does,
// with error 203, rather than aborting the run.
void OnNoMemory() { FatalError(kErrorNoMemory, "allocate", "memory"); }

}  // namespace

void PlatformStart(int argc, char** argv) {
  SystemStart();
  FileStart();
  std::set_new_handler(OnNoMemory);
  EnvironmentStart(argc, argv);
  ConsoleStart(StandardErrorFile());
}
