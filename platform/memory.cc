#include "platform/memory.h"

#include <cstdlib>

#include "platform/fatal_error.h"
#include "platform/live_blocks.h"

void* Allocate(size_t n, const char* what) {
  void* p = std::malloc(n ? n : 1);
  if (p && !LiveBlockAdd(p)) {
    std::free(p);
    p = nullptr;
  }
  if (!p) FatalError(kErrorNoMemory, "allocate", what);
  return p;
}

void Release(void* p, const char* what) {
  // Only a live block reaches free: a stray pointer or a second release
  // would corrupt the heap without a word.
  if (!p || !LiveBlockRemove(p)) FatalError(kErrorBadRelease, "release", what);
  std::free(p);
}
