#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/live_blocks.h"

namespace {

constexpr int64_t kCap = 2147483647;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

int64_t MappedNow() {
  FILE* f = fopen("/proc/self/statm", "r");
  long long pages = -1;
  if (f) {
    if (fscanf(f, "%lld", &pages) != 1) pages = -1;
    fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

struct Probe {
  int64_t limit = -1;  // the limit set; -1 for none
  int64_t avail = -1;
  bool applied = false;   // getrlimit reports the limit that was set
  bool fits = false;      // a block of `avail` bytes could be had
  bool beyond = false;    // a block 1 MiB larger could be had too
};

// Sets the address-space limit to what the child maps now plus `extra`
// (none when `extra` is negative and `unlimited` is set), then asks
// MaxAvail and tries it, all in a forked child so the limit stays there.
Probe ProbeChild(int64_t extra, bool unlimited) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Probe p;
    struct rlimit rl;
    getrlimit(RLIMIT_AS, &rl);
    if (unlimited) {
      rl.rlim_cur = rl.rlim_max;
    } else {
      p.limit = MappedNow() + extra;
      rl.rlim_cur = static_cast<rlim_t>(p.limit);
    }
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
    struct rlimit now;
    p.applied = getrlimit(RLIMIT_AS, &now) == 0 && now.rlim_cur == rl.rlim_cur;
    p.avail = MaxAvail();
    if (!kSanitized && p.avail > 0 && p.avail < kCap) {
      void* a = malloc(static_cast<size_t>(p.avail));
      p.fits = a != nullptr;
      free(a);
      void* b = malloc(static_cast<size_t>(p.avail) + (1 << 20));
      p.beyond = b != nullptr;
      free(b);
    }
    if (write(fds[1], &p, sizeof p) != sizeof p) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  Probe p;
  EXPECT_EQ(read(fds[0], &p, sizeof p), static_cast<ssize_t>(sizeof p));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return p;
}

TEST(MaxAvail, CappedWithoutAnAddressSpaceLimit) {
  struct rlimit rl;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &rl), 0);
  if (rl.rlim_max != RLIM_INFINITY) GTEST_SKIP() << "hard RLIMIT_AS is set";
  EXPECT_EQ(ProbeChild(0, true).avail, kCap);
}

TEST(MaxAvail, WhatIsLeftUnderAFiniteLimit) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer maps far more than it uses";
  constexpr int64_t kMiB = 1 << 20;

  Probe some = ProbeChild(64 * kMiB, false);
  // qemu-user tells its guest that the limit is set, and leaves it unset.
  if (!some.applied) GTEST_SKIP() << "the address-space limit did not take";
  EXPECT_GT(some.avail, 60 * kMiB);
  EXPECT_LE(some.avail, 64 * kMiB);
  EXPECT_TRUE(some.fits) << some.avail;
  EXPECT_FALSE(some.beyond) << some.avail;

  // Already past the limit: nothing, not a negative size.
  EXPECT_EQ(ProbeChild(-kMiB, false).avail, 0);

  // More room than a 32-bit size can say.
  EXPECT_EQ(ProbeChild(8192 * kMiB, false).avail, kCap);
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

  int on_stack = 0;
  EXPECT_EXIT(ends_with_204(&on_stack), ::testing::ExitedWithCode(204), report);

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

// The record on its own, with far more addresses than the tool ever holds,
// spread over spans far apart, and removals in random order: each address
// is live from its add to its remove and at no other time.
TEST(LiveBlocks, EachAddressIsLiveFromItsAddToItsRemove) {
  std::mt19937_64 random(2024);
  std::vector<uintptr_t> keys;
  for (uintptr_t k = 1; keys.size() < 200000; ++k)
    keys.push_back(k * 16 + (random() % 4) * 0x100000000ull);
  auto ptr = [](uintptr_t k) { return reinterpret_cast<void*>(k); };
  for (uintptr_t k : keys) ASSERT_TRUE(LiveBlockAdd(ptr(k)));

  std::shuffle(keys.begin(), keys.end(), random);
  const size_t half = keys.size() / 2;
  for (size_t i = 0; i < half; ++i) {
    ASSERT_TRUE(LiveBlockRemove(ptr(keys[i]))) << i;
    ASSERT_FALSE(LiveBlockRemove(ptr(keys[i]))) << i;
  }
  EXPECT_FALSE(LiveBlockRemove(ptr(8)));  // never added
  EXPECT_FALSE(LiveBlockRemove(nullptr));
  for (size_t i = half; i < keys.size(); ++i)
    ASSERT_TRUE(LiveBlockRemove(ptr(keys[i]))) << i;
  for (uintptr_t k : keys) ASSERT_FALSE(LiveBlockRemove(ptr(k)));
}

}  // namespace
