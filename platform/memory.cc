#include "platform/memory.h"

#include <cstdlib>

#include "platform/fatal_error.h"

namespace {

// Blocks handed out and not yet given back, so that a stray release is
// caught rather than corrupting the heap silently.
size_t g_live_blocks = 0;

}  // namespace

void* Allocate(size_t n, const char* what) {
  void* p = std::malloc(n ? n : 1);
  if (!p) FatalError(kErrorNoMemory, "allocate", what);
  ++g_live_blocks;
  return p;
}

void Release(void* p, const char* what) {
  if (!p || g_live_blocks == 0) FatalError(kErrorBadRelease, "release", what);
  --g_live_blocks;
  std::free(p);
}
