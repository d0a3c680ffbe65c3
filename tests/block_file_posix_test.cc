// Block files on POSIX: what BlockOpen takes and refuses, by the system's
// error numbers, and reading and writing through an open one.
#include "platform/block_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/text_file.h"
#include "tests/tool_runner.h"

namespace {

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
