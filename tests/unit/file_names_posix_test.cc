/*
 * Checks how DOS-style names become POSIX paths, and which file is opened when letter case on disk
 * differs from the name asked for. MapFileName is tested as a plain string mapping. OpenMappedName
 * runs against real files in temporary directories, through a helper that returns either contents
 * or an error as one string, so a single comparison shows which file was picked or why none was.
 */
#include "platform/file_names_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_files.h"

namespace {

TEST(MapFileName, BackslashesBecomeSlashes) {
  EXPECT_EQ(MapFileName("C:\\MGR\\AREAFILE.KV"), "C:/MGR/AREAFILE.KV");
  EXPECT_EQ(MapFileName("/srv/mgr\\AREAFILE.KVX"), "/srv/mgr/AREAFILE.KVX");
  EXPECT_EQ(MapFileName("\\AREAFILE.KVX"), "/AREAFILE.KVX");
  EXPECT_EQ(MapFileName("list.txt"), "list.txt");
  EXPECT_EQ(MapFileName(""), "");
}

// The contents of the file OpenMappedName opens for `name`, or "-errno".
std::string Opened(const std::string& name) {
  int fd = OpenMappedName(name, O_RDONLY, FileUse::kRead);
  if (fd < 0) return std::to_string(fd);
  char buf[64];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

const std::string kNotFound = std::to_string(-ENOENT);

// Without an exact match, a single file differing only in A-Z case is taken; two such variants are
// ambiguous and give kNotFound. Pairs like '[' (0x5B) and '{' (0x7B) are 32 apart, as letter cases
// are, yet must not fold.
TEST(OpenMappedName, LetterCaseOfTheLastComponent) {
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
    // A fresh directory for each case keeps an earlier case's files from matching as variants.
    TempDir dir;
    for (const std::string& f : c.files) WriteFileBytes(dir / f, f);
    EXPECT_EQ(Opened(dir / c.ask), c.want) << c.name;
    // The same through a DOS-style name.
    EXPECT_EQ(Opened(dir.path + "\\" + c.ask), c.want) << c.name;
  }
}

TEST(OpenMappedName, DirectoriesOnTheWayMustMatchExactly) {
  TempDir dir;
  MakeDir(dir / "Mgr");
  WriteFileBytes(dir / "Mgr/areafile.kv", "found");
  EXPECT_EQ(Opened(dir / "Mgr/AREAFILE.KV"), "found");
  EXPECT_EQ(Opened(dir / "Mgr\\AREAFILE.KV"), "found");
  EXPECT_EQ(Opened(dir / "MGR/areafile.kv"), kNotFound);
  EXPECT_EQ(Opened(dir / "mgr/AREAFILE.KV"), kNotFound);
}

TEST(OpenMappedName, BareNameIsLookedUpInTheWorkingDirectory) {
  TempDir dir;
  WriteFileBytes(dir / "filebone.na", "here");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  std::string got = Opened("FILEBONE.NA");
  // The working directory belongs to the whole process, so it is restored before the result is
  // checked.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(got, "here");
}

// A cut name could open a different file than the one named.
TEST(OpenMappedName, LongNameIsUsedWhole) {
  TempDir dir;
  const std::string prefix = dir.path + "/";
  // Keeps the unsigned subtraction below from wrapping: a 20-byte prefix gets 59 letters, making
  // cut 79 bytes and whole 119.
  ASSERT_LT(prefix.size(), 79u);
  const std::string cut = prefix + std::string(79 - prefix.size(), 'n');
  const std::string whole = cut + std::string(40, 'n');
  WriteFileBytes(cut, "cut");
  WriteFileBytes(whole, "whole");
  EXPECT_EQ(Opened(whole), "whole");
  // This 99-byte name matches neither file; shortened to 79 bytes it would open cut.
  EXPECT_EQ(Opened(cut + std::string(20, 'N')), kNotFound);
}

}  // namespace
