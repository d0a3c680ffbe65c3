// Block files on POSIX: what BlockOpen takes and refuses, by the system's
// error numbers, and reading and writing through an open one.
#include "platform/block_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "platform/run.h"
#include "platform/standard_output.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/temp_files.h"

namespace {

// The error report that `call` ends the run with, in a death test: the
// child sends standard output, where the report goes, to standard error,
// which the test reads.
#define EXPECT_REPORT(call, code, report)                               \
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), call),               \
              testing::ExitedWithCode(code),                            \
              std::string("^") + (report) + "\\.\r\n$")

// AREAFILE.KV holding `bytes` in a scratch directory, open as a block file
// until the value goes.
struct RecordFile {
  TempDir dir;
  const std::string path = dir / "AREAFILE.KV";
  BlockFile f;
  explicit RecordFile(const std::string& bytes) {
    WriteFileBytes(path, bytes);
    EXPECT_EQ(BlockOpen(f, path, "AREAFILE.KV"), 0);
  }
  ~RecordFile() {
    if (f.handle != kNoFile) BlockClose(f);
  }
};

TEST(BlockOpen, OpensAnExistingFileForReadingAndWriting) {
  TempDir dir;
  BlockFile f;
  EXPECT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), ENOENT);
  EXPECT_EQ(f.handle, -1);

  WriteFileBytes(dir / "AREAFILE.KV", "0123456789");
  ASSERT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), 0);
  char buf[4];
  BlockReadAt(f, 6, buf, 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  BlockWriteRecordAt(f, 2, "ab", 2, {0, "23", 2});
  EXPECT_EQ(BlockReadUpTo(f, 0, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "01ab");
  EXPECT_EQ(BlockReadUpTo(f, 8, buf, 4), 2u);  // the count, short at the end
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(BlockReadUpTo(f, 10, buf, 4), 0u);
  BlockClose(f);
  EXPECT_EQ(f.handle, -1);
  EXPECT_EQ(ReadFileBytes(dir / "AREAFILE.KV"), "01ab456789");
}

// A record is written only over bytes the file holds: otherwise error 101
// at "size" with nothing written. A negative offset is a failed seek, for
// reads and writes alike. Each case runs in a child, which the error report
// ends.
TEST(BlockWriteRecordAt, NeverExtendsTheFile) {
  RecordFile file("0123456789");
  BlockFile& f = file.f;
  const std::string& path = file.path;
  EXPECT_REPORT(BlockWriteRecordAt(f, 8, "abc", 3, {0, "89", 2}), 101,
                "Error 101 at size AREAFILE\\.KV");
  EXPECT_REPORT(BlockWriteRecordAt(f, 11, "abc", 3, {0, "", 0}), 101,
                "Error 101 at size AREAFILE\\.KV");
  EXPECT_REPORT(BlockWriteRecordAt(f, -1, "abc", 3, {0, "", 0}), EINVAL,
                "Error 022 at seek AREAFILE\\.KV");
  char buf[3];
  EXPECT_REPORT(BlockReadAt(f, -1, buf, 3), EINVAL,
                "Error 022 at seek AREAFILE\\.KV");
  EXPECT_EQ(ReadFileBytes(path), "0123456789");

  BlockWriteRecordAt(f, 7, "abc", 3, {0, "789", 3});  // up to the end exactly is fine
  EXPECT_EQ(ReadFileBytes(path), "0123456abc");
}

// A limit that is met anyway (here by standard output, a file that grows)
// is error 101 too: the run has SIGXFSZ ignored and counts EFBIG as a full
// disk, rather than dying of the signal without a word.
TEST(BlockWriteRecordAt, FileSizeLimitMetByAWriteIsError101) {
  TempDir dir;
  const std::string path = dir / "grows";
  WriteFileBytes(path, "");
  char program[] = "test";
  char* argv[] = {program, nullptr};
  auto write_over_the_limit = [&] {
    PlatformStart(1, argv);
    const int fd = open(path.c_str(), O_WRONLY);
    dup2(fd, STDOUT_FILENO);
    struct rlimit rl = {4, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &rl);
    OutWrite("0123456789");
    OutFlush();
  };
  EXPECT_EXIT(write_over_the_limit(), testing::ExitedWithCode(101), "");
  EXPECT_EQ(ReadFileBytes(path), "0123");
}

// The file-size limit is the one in force when the platform starts: a
// record whose end lies beyond it is refused at "limit" with nothing
// written. A limit lowered later is the kernel's to meet: it stores the
// part below it, and what that part changed is put back to the old bytes,
// and the run ends at "write".
TEST(BlockWriteRecordAt, FileSizeLimitIsTheOneAtTheStart) {
  const std::string bytes(200, '.');
  RecordFile file(bytes);
  BlockFile& f = file.f;
  char program[] = "test";
  char* argv[] = {program, nullptr};
  // Room below it for the report too, which the death test keeps in a file.
  const struct rlimit limit = {100, RLIM_INFINITY};
  auto limit_then_start = [&] {
    setrlimit(RLIMIT_FSIZE, &limit);
    PlatformStart(1, argv);
    BlockWriteRecordAt(f, 96, "abcdefgh", 8, {0, "........", 8});
  };
  EXPECT_REPORT(limit_then_start(), 101, "Error 101 at limit AREAFILE\\.KV");
  auto start_then_limit = [&] {
    PlatformStart(1, argv);
    BlockWriteRecordAt(f, 0, "ab", 2, {0, "..", 2});  // within the limit: written
    setrlimit(RLIMIT_FSIZE, &limit);
    // It changes bytes 2 to 5 of the record alone, of which the kernel
    // stores 2 and 3.
    BlockWriteRecordAt(f, 96, "..cdef..", 8, {2, "....", 4});
  };
  EXPECT_REPORT(start_then_limit(), 101, "Error 101 at write AREAFILE\\.KV");
  EXPECT_EQ(ReadFileBytes(file.path), "ab" + bytes.substr(2));
}

// A flush that fails ends the run at "flush" with the numbers of a failed
// write: a full disk is 101, any other error its own number. One cut short
// by a signal is made again. No file system here fails a flush on demand,
// so a call that fails stands in for fdatasync.
TEST(BlockEndWrites, FailedFlushIsReportedAtFlush) {
  RecordFile file("0123456789");
  BlockFile& f = file.f;
  static int errors[3];
  static int calls;
  const FlushCall failing = [](intptr_t) {
    return calls < 3 ? errors[calls++] : 0;
  };
  const FlushCall before = SetFlushCall(failing);
  struct Case {
    int errors[3];
    int status;
    const char* report;
  } cases[] = {
      {{ENOSPC}, 101, "Error 101 at flush AREAFILE\\.KV"},
      {{EDQUOT}, 101, "Error 101 at flush AREAFILE\\.KV"},
      {{EIO}, EIO, "Error 005 at flush AREAFILE\\.KV"},
      {{EINTR, EINTR, ENOSPC}, 101, "Error 101 at flush AREAFILE\\.KV"},
  };
  for (const Case& c : cases) {
    std::copy(std::begin(c.errors), std::end(c.errors), errors);
    calls = 0;
    EXPECT_REPORT(BlockEndWrites(f, true), c.status, c.report);
  }
  // Interrupted and then done: the writes end with nothing reported.
  errors[0] = errors[1] = EINTR;
  errors[2] = 0;
  calls = 0;
  BlockEndWrites(f, true);
  EXPECT_EQ(calls, 3);
  // Nothing written: nothing to flush.
  errors[0] = ENOSPC;
  calls = 0;
  BlockEndWrites(f, false);
  EXPECT_EQ(calls, 0);
  SetFlushCall(before);
}

TEST(BlockOpen, RefusesDirectoriesAndReadOnlyFiles) {
  TempDir dir;
  BlockFile f;
  MakeDir(dir / "AREAFILE.KV");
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
  MakeFifo(dir / "fifo");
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
