#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/memory_posix.h"

namespace {

constexpr int64_t kCap = 2147483647;
constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1024 * kKiB;

// MaxAvail with no limit, in a child that lifts its own soft limit (the
// parent's stays as it was).
int64_t MaxAvailWithoutALimit() {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
    rl.rlim_cur = rl.rlim_max;
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
    const int64_t avail = MaxAvail();
    if (write(fds[1], &avail, sizeof avail) != sizeof avail) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  int64_t avail = -1;
  EXPECT_EQ(read(fds[0], &avail, sizeof avail),
            static_cast<ssize_t>(sizeof avail));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return avail;
}

TEST(MaxAvail, CappedWithoutAnAddressSpaceLimit) {
  struct rlimit rl;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &rl), 0);
  if (rl.rlim_max != RLIM_INFINITY) GTEST_SKIP() << "hard RLIMIT_AS is set";
  EXPECT_EQ(MaxAvailWithoutALimit(), kCap);
}

// What is left under a finite limit: whole pages of the room less the
// allocator's three words, never negative, capped. (A real limit is the
// end-to-end tests' MemoryShortage: under qemu-user only a limit set from
// outside the process holds.)
TEST(MaxAvail, WhatIsLeftUnderAFiniteLimit) {
  const int64_t words = 3 * static_cast<int64_t>(sizeof(size_t));
  const int64_t mapped = 300 * kMiB;
  struct Case {
    const char* name;
    int64_t limit, mapped, page;
    int64_t want;
  } cases[] = {
      {"64 MiB left", mapped + 64 * kMiB, mapped, 4 * kKiB, 64 * kMiB - words},
      {"part of a page is no page", mapped + 64 * kMiB + 4000, mapped,
       4 * kKiB, 64 * kMiB - words},
      {"one page", mapped + 4 * kKiB, mapped, 4 * kKiB, 4 * kKiB - words},
      {"less than a page", mapped + 4000, mapped, 4 * kKiB, 0},
      {"16 KiB pages", mapped + 60 * kKiB, mapped, 16 * kKiB,
       48 * kKiB - words},
      {"nothing left", mapped, mapped, 4 * kKiB, 0},
      {"already past the limit: nothing, not a negative size",
       mapped - kMiB, mapped, 4 * kKiB, 0},
      {"what is mapped not known: the whole limit", 64 * kMiB, -1, 4 * kKiB,
       64 * kMiB - words},
      {"2 GiB left: just under the cap", mapped + 2048 * kMiB, mapped,
       4 * kKiB, 2048 * kMiB - words},
      {"a page more: the cap", mapped + 2048 * kMiB + 4 * kKiB, mapped,
       4 * kKiB, kCap},
      {"more room than a 32-bit size can say", mapped + 8192 * kMiB, mapped,
       4 * kKiB, kCap},
      {"a limit past 63 bits, taken as the largest", INT64_MAX, mapped,
       4 * kKiB, kCap},
      {"no page size: bytes", mapped + 100, mapped, 0, 100 - words},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LargestFreeBlockUnder(c.limit, c.mapped, c.page), c.want)
        << c.name;
}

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
