#include "platform/file_names_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/block_file.h"
#include "platform/text_file.h"
#include "tests/tool_runner.h"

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
  int fd = OpenMappedName(name, O_RDONLY);
  if (fd < 0) return std::to_string(fd);
  char buf[64];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

const std::string kNotFound = std::to_string(-ENOENT);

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
    TempDir dir;
    for (const std::string& f : c.files) WriteFileBytes(dir / f, f);
    EXPECT_EQ(Opened(dir / c.ask), c.want) << c.name;
    // The same through a DOS-style name.
    EXPECT_EQ(Opened(dir.path + "\\" + c.ask), c.want) << c.name;
  }
}

TEST(OpenMappedName, DirectoriesOnTheWayMustMatchExactly) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "Mgr").c_str(), 0755), 0);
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
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(got, "here");
}

// A cut name could open a different file than the one named.
TEST(OpenMappedName, LongNameIsUsedWhole) {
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

TEST(BlockOpen, OpensAnExistingFileForReadingAndWriting) {
  TempDir dir;
  BlockFile f;
  EXPECT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), ENOENT);
  EXPECT_EQ(f.handle, -1);

  WriteFileBytes(dir / "AREAFILE.KV", "0123456789");
  ASSERT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), 0);
  char buf[4];
  BlockSeek(f, 6);
  BlockReadExact(f, buf, 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  BlockSeek(f, 2);
  BlockWriteExact(f, "ab", 2);
  EXPECT_EQ(BlockRead(f, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "4567");
  EXPECT_EQ(BlockRead(f, buf, 4), 2u);  // the count, short at the end
  EXPECT_EQ(BlockRead(f, buf, 4), 0u);
  BlockClose(f);
  EXPECT_EQ(f.handle, -1);
  EXPECT_EQ(ReadFileBytes(dir / "AREAFILE.KV"), "01ab456789");
}

TEST(BlockOpen, RefusesDirectoriesAndReadOnlyFiles) {
  TempDir dir;
  BlockFile f;
  ASSERT_EQ(mkdir((dir / "AREAFILE.KV").c_str(), 0755), 0);
  EXPECT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), EISDIR);
  EXPECT_EQ(f.handle, -1);

  // Root may open a 0444 file for writing; the open must refuse it all the
  // same, as a read-only file is refused for every user.
  for (mode_t mode : {0444, 0400, 0555}) {
    WriteFileBytes(dir / "AREAFILE.KVX", "index");
    ASSERT_EQ(chmod((dir / "AREAFILE.KVX").c_str(), mode), 0);
    EXPECT_EQ(BlockOpen(f, dir / "AREAFILE.KVX", "AREAFILE.KVX"), EACCES)
        << std::oct << mode;
    EXPECT_EQ(f.handle, -1);
    chmod((dir / "AREAFILE.KVX").c_str(), 0644);
  }
  // Also when the read-only file is found by its letter case.
  WriteFileBytes(dir / "areafile.x", "index");
  ASSERT_EQ(chmod((dir / "areafile.x").c_str(), 0444), 0);
  EXPECT_EQ(BlockOpen(f, dir / "AREAFILE.X", "AREAFILE.X"), EACCES);

  // One write bit is enough for a file to count as writable.
  WriteFileBytes(dir / "owner", "x");
  ASSERT_EQ(chmod((dir / "owner").c_str(), 0600), 0);
  EXPECT_EQ(BlockOpen(f, dir / "owner", "owner"), 0);
  BlockClose(f);
}

// Area files are regular files: a FIFO (which must not block the open,
// for reading alone either) and devices are refused with EOPNOTSUPP, while
// the list may be either. A link to a regular file is that file.
TEST(BlockOpen, TakesRegularFilesOnly) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  WriteFileBytes(dir / "file", "bytes");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  BlockFile f;
  for (const std::string& name : {dir / "fifo", std::string("/dev/null"),
                                   std::string("/dev/zero")}) {
    EXPECT_EQ(BlockOpen(f, name, "test"), EOPNOTSUPP) << name;
    EXPECT_EQ(f.handle, -1);
    EXPECT_EQ(BlockOpenReadOnly(f, name, "test"), EOPNOTSUPP) << name;
    EXPECT_EQ(f.handle, -1);
  }
  ASSERT_EQ(BlockOpen(f, dir / "link", "test"), 0);
  // Reads block again once the file is open: the descriptor is not left
  // non-blocking.
  EXPECT_EQ(fcntl(static_cast<int>(f.handle), F_GETFL) & O_NONBLOCK, 0);
  BlockClose(f);

  auto t = std::make_unique<TextFile>();
  EXPECT_EQ(TextOpen(*t, "/dev/null", "test"), 0);
  EXPECT_TRUE(TextEof(*t));
  TextClose(*t);
}

}  // namespace
