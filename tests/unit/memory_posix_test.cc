// Memory on POSIX: a release of anything but a live block, in death tests
// whose report is read on standard error.
#include "platform/memory.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A release of anything but a live block ends the run with error 204, its
// report on standard output (sent to stderr here, where the death test can
// read it), before free can touch the heap.
TEST(Release, AnythingButALiveBlockIsError204) {
  const auto ends_with_204 = [](void* p) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    Release(p, "test block");
  };
  const char* const report = "Error 204 at release test block\\.";
  EXPECT_EXIT(ends_with_204(nullptr), ::testing::ExitedWithCode(204), report);

  // Read back through a volatile, so that an optimiser that sees the free
  // below the check does not warn of it at link time.
  int on_stack = 0;
  int* volatile stray = &on_stack;
  EXPECT_EXIT(ends_with_204(stray), ::testing::ExitedWithCode(204), report);

  void* from_malloc = std::malloc(64);  // never handed out by Allocate
  EXPECT_EXIT(ends_with_204(from_malloc), ::testing::ExitedWithCode(204),
              report);
  std::free(from_malloc);

  char* block = static_cast<char*>(Allocate(64, "test block"));
  EXPECT_EXIT(ends_with_204(block + 16), ::testing::ExitedWithCode(204),
              report);
  EXPECT_EXIT(
      {
        Release(block, "test block");
        ends_with_204(block);
      },
      ::testing::ExitedWithCode(204), report);
  Release(block, "test block");  // still live here: the child released it
}

}  // namespace
