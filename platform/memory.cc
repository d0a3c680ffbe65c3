#include "platform/memory.h"

#include <cstdlib>

#include "platform/live_blocks.h"
#include "platform/run.h"

namespace {

// A block from the heap is recorded as live before anyone sees it.
void* Recorded(void* p, const char* what) {
  if (p && !LiveBlockAdd(p)) {
    std::free(p);
    p = nullptr;
  }
  if (!p) FatalError(kErrorNoMemory, "allocate", what);
  return p;
}

}  // namespace

void* Allocate(size_t n, const char* what) {
  return Recorded(std::malloc(n ? n : 1), what);
}

void* AllocateZeroed(size_t n, const char* what) {
  return Recorded(std::calloc(n ? n : 1, 1), what);
}

void Release(void* p, const char* what) {
  // Only a live block reaches free: a stray pointer or a second release
  // would corrupt the heap without a word.
  if (!p || !LiveBlockRemove(p)) FatalError(kErrorBadRelease, "release", what);
  std::free(p);
}
