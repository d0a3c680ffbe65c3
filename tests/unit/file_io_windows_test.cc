// The Windows file calls under block and text files: which files each kind
// of open takes, and the numbers of those it refuses.
#include "platform/file_io.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/block_file.h"
#include "platform/file_io_system.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// The error of an open, closing the file when it succeeds.
int OpenError(const std::string& name, FileAccess access) {
  intptr_t handle = 123;
  int err = FileOpen(handle, name, access);
  if (err == 0) {
    EXPECT_NE(handle, kNoFile);
    FileClose(handle, "test");
  } else {
    EXPECT_EQ(handle, kNoFile);
  }
  return err;
}

TEST(FileOpen, RefusalsCarryTheDosNumbers) {
  TempDir dir;
  WriteFileBytes(dir / "file", "data");
  WriteFileBytes(dir / "locked", "data");
  fs::permissions(dir / "locked", fs::perms::owner_write | fs::perms::group_write |
                      fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(GetFileAttributesW((fs::path(dir.path) / "locked").c_str()) &
              FILE_ATTRIBUTE_READONLY);
  struct Case {
    const char* name;
    std::string path;
    int update, inspect, stream;  // the error of each kind of open
  } cases[] = {
      {"a file", dir / "file", 0, 0, 0},
      {"no such file", dir / "missing", 2, 2, 2},
      {"no such directory on the way", dir / "missing/file", 3, 3, 3},
      {"a directory", dir.path, 5, 5, 5},
      {"marked read-only", dir / "locked", 5, 0, 0},
      {"a character device", "NUL", ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED,
       0},
      {"empty", "", ERROR_INVALID_NAME, ERROR_INVALID_NAME,
       ERROR_INVALID_NAME},
      // A name the system could only be given cut or changed.
      {"a NUL inside", dir / std::string("file\0x", 6), ERROR_INVALID_NAME,
       ERROR_INVALID_NAME, ERROR_INVALID_NAME},
      {"bytes that are no UTF-8", dir / "fil\xe9", ERROR_INVALID_NAME,
       ERROR_INVALID_NAME, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenError(c.path, FileAccess::kUpdate), c.update);
    EXPECT_EQ(OpenError(c.path, FileAccess::kInspect), c.inspect);
    EXPECT_EQ(OpenError(c.path, FileAccess::kStream), c.stream);
  }
}

TEST(FileOpen, NamesAreUtf8) {
  TempDir dir;
  const fs::path wide = fs::path(dir.path) / L"gr\u00fcn \u263a.kv";
  {
    std::ofstream out(wide, std::ios::binary);
    out << "inside";
  }
  intptr_t handle = kNoFile;
  ASSERT_EQ(FileOpen(handle, dir / "gr\xc3\xbcn \xe2\x98\xba.kv",
                     FileAccess::kUpdate),
            0);
  char buf[16];
  EXPECT_EQ(FileReadSome(handle, buf, sizeof buf, "test"), 6u);
  EXPECT_EQ(std::string(buf, 6), "inside");
  FileClose(handle, "test");
}

// Opened for update as FileOpen opens it, the file can still be opened and
// written by another program, and the other way round: only FileOpenAlone
// locks the manager out.
// Reads and writes go to the offset given with each.
TEST(FileOpen, SharedForReadingAndWriting) {
  TempDir dir;
  WriteFileBytes(dir / "file", "0123456789");
  intptr_t mine = kNoFile;
  ASSERT_EQ(FileOpen(mine, dir / "file", FileAccess::kUpdate), 0);
  intptr_t other = kNoFile;
  ASSERT_EQ(FileOpen(other, dir / "file", FileAccess::kUpdate), 0);
  size_t stored = 0;
  ASSERT_EQ(FileWriteAt(other, 2, "ab", 2, stored, "other"), 0);
  EXPECT_EQ(stored, 2u);
  FileFlush(other, "other");
  FileClose(other, "other");

  char buf[16];
  ASSERT_EQ(FileReadAt(mine, 1, buf, 4, "mine"), 4u);
  EXPECT_EQ(std::string(buf, 4), "1ab4");
  EXPECT_EQ(FileReadAt(mine, 10, buf, 4, "mine"), 0u);  // at the end
  EXPECT_EQ(FileSize(mine, "mine"), 10);
  ASSERT_EQ(FileWriteAt(mine, 8, "xyz", 3, stored, "mine"), 0);
  EXPECT_EQ(FileSize(mine, "mine"), 11);
  FileFlush(mine, "mine");
  FileClose(mine, "mine");
  EXPECT_EQ(ReadFileBytes(dir / "file"), "01ab4567xyz");
}

// Opened alone, the file keeps every other writer out and lets readers in;
// a file another program has open for writing cannot be opened alone.
TEST(FileOpenAlone, KeepsOtherWritersOut) {
  TempDir dir;
  WriteFileBytes(dir / "file", "0123456789");
  intptr_t other = kNoFile;
  ASSERT_EQ(FileOpen(other, dir / "file", FileAccess::kUpdate), 0);
  intptr_t mine = kNoFile;
  EXPECT_EQ(FileOpenAlone(mine, dir / "file", "mine"), kFileInUse);
  EXPECT_EQ(mine, kNoFile);
  FileClose(other, "other");

  ASSERT_EQ(FileOpenAlone(mine, dir / "file", "mine"), 0);
  EXPECT_EQ(FileOpen(other, dir / "file", FileAccess::kUpdate),
            ERROR_SHARING_VIOLATION);
  intptr_t reader = kNoFile;
  ASSERT_EQ(FileOpen(reader, dir / "file", FileAccess::kInspect), 0);
  FileClose(reader, "reader");
  EXPECT_FALSE(FileAloneLost());
  EXPECT_TRUE(FileAloneStillNamed());
  FileClose(mine, "mine");
}

// Every open but FileOpenAlone shares the file for deleting too: another
// program may rename or delete a file the tool only reads (the preview's
// area files, do_zoze's index, the list) while it has it open. The file
// opened alone can be neither.
TEST(FileOpen, OthersMayRenameAndDeleteTheFileMeanwhile) {
  TempDir dir;
  const fs::path from = fs::path(dir.path) / "AREAFILE.KV";
  const fs::path to = fs::path(dir.path) / "AREAFILE.OLD";
  const struct {
    const char* name;
    FileAccess access;
  } kinds[] = {{"update", FileAccess::kUpdate},
               {"inspect", FileAccess::kInspect},
               {"stream", FileAccess::kStream}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    WriteFileBytes(from.string(), "records");
    intptr_t handle = kNoFile;
    ASSERT_EQ(FileOpen(handle, from.string(), kind.access), 0);
    EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), 0)) << GetLastError();
    EXPECT_TRUE(DeleteFileW(to.c_str())) << GetLastError();
    char buf[16];
    EXPECT_EQ(FileReadAt(handle, 0, buf, sizeof buf, "test"), 7u);
    FileClose(handle, "test");
    EXPECT_FALSE(fs::exists(to));
  }

  WriteFileBytes(from.string(), "records");
  intptr_t alone = kNoFile;
  ASSERT_EQ(FileOpenAlone(alone, from.string(), "alone"), 0);
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(DeleteFileW(from.c_str()));
  FileClose(alone, "alone");
  EXPECT_EQ(ReadFileBytes(from.string()), "records");
}

// Everything FileReadSome gets from a kStream open of `name`, to the end.
std::string ReadToTheEnd(const std::string& name) {
  intptr_t handle = kNoFile;
  EXPECT_EQ(FileOpen(handle, name, FileAccess::kStream), 0);
  if (handle == kNoFile) return "";
  std::string got;
  char buf[4096];
  while (size_t n = FileReadSome(handle, buf, sizeof buf, "area list"))
    got.append(buf, n);
  FileClose(handle, "area list");
  return got;
}

// A named pipe's server that sends the list, flushes it and disconnects
// ends the data, as does one that closes its end: neither is a failure
// (ERROR_PIPE_NOT_CONNECTED, ERROR_BROKEN_PIPE would otherwise end the run
// with their numbers). The list is larger than the pipe's buffer, so that
// it takes many reads and the flush waits for them.
TEST(FileReadSome, NamedPipeWhoseServerIsGoneIsAtItsEnd) {
  std::string list;
  for (int n = 0; list.size() < 200 * 1024; ++n)
    list += "Area AREA" + std::to_string(n) + " 0 ! Description " +
            std::to_string(n) + "\r\n";
  for (bool disconnect : {true, false}) {
    SCOPED_TRACE(disconnect ? "disconnected" : "closed");
    const std::string name =
        "\\\\.\\pipe\\zoze-unit-" + std::to_string(GetCurrentProcessId());
    const std::wstring wide(name.begin(), name.end());
    HANDLE server =
        CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_OUTBOUND,
                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
    bool sent = false;
    std::thread serve([&] {
      if (!ConnectNamedPipe(server, nullptr) &&
          GetLastError() != ERROR_PIPE_CONNECTED)
        return;
      DWORD put = 0;
      if (!WriteFile(server, list.data(), static_cast<DWORD>(list.size()),
                     &put, nullptr) ||
          put != list.size() || !FlushFileBuffers(server))
        return;
      sent = disconnect ? DisconnectNamedPipe(server) != 0
                        : CloseHandle(server) != 0;
    });
    EXPECT_EQ(ReadToTheEnd(name), list);
    serve.join();
    EXPECT_TRUE(sent);
    if (disconnect) CloseHandle(server);
  }
}

// A flush that fails ends the run at "flush" with the numbers of a failed
// write: a full disk is 101, any other error its own code. No file system
// here fails a flush on demand, so a call that fails stands in for
// FlushFileBuffers; the report, on standard output, is sent to standard
// error, which the death test reads.
TEST(FileFlushDeathTest, FailedFlushIsReportedAtFlush) {
  TempDir dir;
  WriteFileBytes(dir / "AREAFILE.KV", "0123456789");
  BlockFile f;
  ASSERT_EQ(BlockOpen(f, dir / "AREAFILE.KV", "AREAFILE.KV"), 0);
  static DWORD error;
  const FlushCall before = SetFlushCall(
      [](intptr_t) { return static_cast<int>(error); });
  const struct {
    DWORD error;
    int status;
    const char* report;
  } cases[] = {
      {ERROR_DISK_FULL, 101, "^Error 101 at flush AREAFILE\\.KV\\.\r?\n$"},
      {ERROR_HANDLE_DISK_FULL, 101,
       "^Error 101 at flush AREAFILE\\.KV\\.\r?\n$"},
      {ERROR_NOT_READY, 21, "^Error 021 at flush AREAFILE\\.KV\\.\r?\n$"},
  };
  for (const auto& c : cases) {
    error = c.error;
    const auto report_to_stderr = [] {
      SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
    };
    EXPECT_EXIT((report_to_stderr(), BlockEndWrites(f, true)),
                testing::ExitedWithCode(c.status), c.report);
  }
  error = ERROR_SUCCESS;
  BlockEndWrites(f, true);
  SetFlushCall(before);
  BlockClose(f);
}

}  // namespace
