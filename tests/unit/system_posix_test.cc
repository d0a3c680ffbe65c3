// The Linux side of system.h: how the tool's names become paths, and how
// much memory is left.
#include "platform/system.h"

#include <errno.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"

namespace {

// The contents of the file a list's open (kStream) opens for `name`, or
// "-errno".
std::string Opened(const std::string& name) {
  intptr_t handle = kNoFile;
  if (int err = SysOpen(handle, name, FileAccess::kStream))
    return std::to_string(-err);
  char buf[64];
  size_t got = 0;
  EXPECT_EQ(SysReadSome(handle, buf, sizeof buf, got), 0);
  SysClose(handle);
  return std::string(buf, got);
}

const std::string kNotFound = std::to_string(-ENOENT);

TEST(SysOpen, LetterCaseOfTheLastComponent) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // each holds its own name
    std::string ask;
    std::string want;  // the file opened, or kNotFound
  } cases[] = {
      {"exact", {"AREAFILE.KV"}, "AREAFILE.KV", "AREAFILE.KV"},
      {"lower case on disk", {"areafile.kv"}, "AREAFILE.KV", "areafile.kv"},
      {"mixed case asked", {"AREAFILE.KV"}, "AreaFile.kv", "AREAFILE.KV"},
      {"two case variants", {"areafile.kv", "AreaFile.KV"}, "AREAFILE.KV",
       kNotFound},
      {"exact wins over variants", {"areafile.kv", "AREAFILE.KV"},
       "AREAFILE.KV", "AREAFILE.KV"},
      {"not a prefix", {"AREAFILE.KVX"}, "AREAFILE.KV", kNotFound},
      {"only A-Z fold: @ and `", {"a`b"}, "A@B", kNotFound},
      {"only A-Z fold: [ and {", {"x{"}, "X[", kNotFound},
      {"code page 437 letters are exact", {"\x84x"}, "\x8EX", kNotFound},
      {"nothing there", {}, "AREAFILE.KV", kNotFound},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& f : c.files) WriteFileBytes(dir / f, f);
    EXPECT_EQ(Opened(dir / c.ask), c.want) << c.name;
    // The same through a DOS-style name.
    EXPECT_EQ(Opened(dir.path + "\\" + c.ask), c.want) << c.name;
  }
}

// Every backslash is a '/', wherever it stands: a first one is the root,
// and a home directory such as "/srv/mgr\" (with HomeDir's backslash)
// works.
TEST(SysOpen, EveryBackslashIsASlash) {
  TempDir dir;
  MakeDir(dir / "Mgr");
  WriteFileBytes(dir / "Mgr/AREAFILE.KV", "found");
  std::string dos = dir.path;
  std::replace(dos.begin(), dos.end(), '/', '\\');
  for (const std::string& name :
       {dos + "\\Mgr\\AREAFILE.KV", dir.path + "/Mgr\\AREAFILE.KV",
        dir.path + "\\Mgr/AREAFILE.KV"})
    EXPECT_EQ(Opened(name), "found") << name;
}

TEST(SysOpen, DirectoriesOnTheWayMustMatchExactly) {
  TempDir dir;
  MakeDir(dir / "Mgr");
  WriteFileBytes(dir / "Mgr/areafile.kv", "found");
  EXPECT_EQ(Opened(dir / "Mgr/AREAFILE.KV"), "found");
  EXPECT_EQ(Opened(dir / "Mgr\\AREAFILE.KV"), "found");
  EXPECT_EQ(Opened(dir / "MGR/areafile.kv"), kNotFound);
  EXPECT_EQ(Opened(dir / "mgr/AREAFILE.KV"), kNotFound);
}

TEST(SysOpen, BareNameIsLookedUpInTheWorkingDirectory) {
  TempDir dir;
  WriteFileBytes(dir / "filebone.na", "here");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  std::string got = Opened("FILEBONE.NA");
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(got, "here");
}

// A cut name could open a different file than the one named.
TEST(SysOpen, LongNameIsUsedWhole) {
  TempDir dir;
  const std::string prefix = dir.path + "/";
  ASSERT_LT(prefix.size(), 79u);
  const std::string cut = prefix + std::string(79 - prefix.size(), 'n');
  const std::string whole = cut + std::string(40, 'n');
  WriteFileBytes(cut, "cut");
  WriteFileBytes(whole, "whole");
  EXPECT_EQ(Opened(whole), "whole");
  EXPECT_EQ(Opened(cut + std::string(20, 'N')), kNotFound);
}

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

}  // namespace
