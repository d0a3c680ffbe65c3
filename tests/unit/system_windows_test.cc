// The Windows side of system.h: which files each kind of open takes and
// the numbers of those it refuses, reads and writes at offsets and from
// pipes, the flush, the command line and the memory query.
#include "platform/system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/block_file.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// The calls' counts, for tests that expect them to succeed.
size_t ReadSome(intptr_t handle, void* buf, size_t n) {
  size_t got = 0;
  EXPECT_EQ(SysReadSome(handle, buf, n, got), 0);
  return got;
}
size_t ReadAt(intptr_t handle, int64_t offset, void* buf, size_t n) {
  size_t got = 0;
  EXPECT_EQ(SysReadAt(handle, offset, buf, n, got), 0);
  return got;
}
int64_t Size(intptr_t handle) {
  int64_t size = -1;
  EXPECT_EQ(SysSize(handle, size), 0);
  return size;
}

// The error of an open, closing the file when it succeeds.
int OpenError(const std::string& name, FileAccess access) {
  intptr_t handle = 123;
  int err = SysOpen(handle, name, access);
  if (err == 0) {
    EXPECT_NE(handle, kNoFile);
    SysClose(handle);
  } else {
    EXPECT_EQ(handle, kNoFile);
  }
  return err;
}

TEST(SysOpen, RefusalsCarryTheDosNumbers) {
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

TEST(SysOpen, NamesAreUtf8) {
  TempDir dir;
  const fs::path wide = fs::path(dir.path) / L"gr\u00fcn \u263a.kv";
  {
    std::ofstream out(wide, std::ios::binary);
    out << "inside";
  }
  intptr_t handle = kNoFile;
  ASSERT_EQ(SysOpen(handle, dir / "gr\xc3\xbcn \xe2\x98\xba.kv",
                     FileAccess::kUpdate),
            0);
  char buf[16];
  EXPECT_EQ(ReadSome(handle, buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), "inside");
  SysClose(handle);
}

// Opened for update as SysOpen opens it, the file can still be opened and
// written by another program, and the other way round: only SysOpenAlone
// locks the manager out.
// Reads and writes go to the offset given with each.
TEST(SysOpen, SharedForReadingAndWriting) {
  TempDir dir;
  WriteFileBytes(dir / "file", "0123456789");
  intptr_t mine = kNoFile;
  ASSERT_EQ(SysOpen(mine, dir / "file", FileAccess::kUpdate), 0);
  intptr_t other = kNoFile;
  ASSERT_EQ(SysOpen(other, dir / "file", FileAccess::kUpdate), 0);
  size_t stored = 0;
  ASSERT_EQ(SysWriteAt(other, 2, "ab", 2, stored), 0);
  EXPECT_EQ(stored, 2u);
  EXPECT_EQ(SysFlush(other), 0);
  SysClose(other);

  char buf[16];
  ASSERT_EQ(ReadAt(mine, 1, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "1ab4");
  EXPECT_EQ(ReadAt(mine, 10, buf, 4), 0u);  // at the end
  EXPECT_EQ(Size(mine), 10);
  ASSERT_EQ(SysWriteAt(mine, 8, "xyz", 3, stored), 0);
  EXPECT_EQ(Size(mine), 11);
  EXPECT_EQ(SysFlush(mine), 0);
  SysClose(mine);
  EXPECT_EQ(ReadFileBytes(dir / "file"), "01ab4567xyz");
}

// Opened alone, the file keeps every other writer out and lets readers in;
// a file another program has open for writing cannot be opened alone.
TEST(SysOpenAlone, KeepsOtherWritersOut) {
  TempDir dir;
  WriteFileBytes(dir / "file", "0123456789");
  intptr_t other = kNoFile;
  ASSERT_EQ(SysOpen(other, dir / "file", FileAccess::kUpdate), 0);
  intptr_t mine = kNoFile;
  EXPECT_EQ(SysOpenAlone(mine, dir / "file"), kInUse);
  EXPECT_EQ(mine, kNoFile);
  SysClose(other);

  ASSERT_EQ(SysOpenAlone(mine, dir / "file"), 0);
  EXPECT_EQ(SysOpen(other, dir / "file", FileAccess::kUpdate),
            ERROR_SHARING_VIOLATION);
  intptr_t reader = kNoFile;
  ASSERT_EQ(SysOpen(reader, dir / "file", FileAccess::kInspect), 0);
  SysClose(reader);
  EXPECT_EQ(SysStop(), StopReason::kNone);
  EXPECT_TRUE(SysAloneStillNamed());
  SysClose(mine);
}

// Every open but SysOpenAlone shares the file for deleting too: another
// program may rename or delete a file the tool only reads (the preview's
// area files, do_zoze's index, the list) while it has it open. The file
// opened alone can be neither.
TEST(SysOpen, OthersMayRenameAndDeleteTheFileMeanwhile) {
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
    ASSERT_EQ(SysOpen(handle, from.string(), kind.access), 0);
    EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), 0)) << GetLastError();
    EXPECT_TRUE(DeleteFileW(to.c_str())) << GetLastError();
    char buf[16];
    EXPECT_EQ(ReadAt(handle, 0, buf, sizeof buf), 7u);
    SysClose(handle);
    EXPECT_FALSE(fs::exists(to));
  }

  WriteFileBytes(from.string(), "records");
  intptr_t alone = kNoFile;
  ASSERT_EQ(SysOpenAlone(alone, from.string()), 0);
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(DeleteFileW(from.c_str()));
  SysClose(alone);
  EXPECT_EQ(ReadFileBytes(from.string()), "records");
}

// Everything SysReadSome gets from a kStream open of `name`, to the end.
std::string ReadToTheEnd(const std::string& name) {
  intptr_t handle = kNoFile;
  EXPECT_EQ(SysOpen(handle, name, FileAccess::kStream), 0);
  if (handle == kNoFile) return "";
  std::string got;
  char buf[4096];
  while (size_t n = ReadSome(handle, buf, sizeof buf))
    got.append(buf, n);
  SysClose(handle);
  return got;
}

// A named pipe's server that sends the list, flushes it and disconnects
// ends the data, as does one that closes its end: neither is a failure
// (ERROR_PIPE_NOT_CONNECTED, ERROR_BROKEN_PIPE would otherwise end the run
// with their numbers). The list is larger than the pipe's buffer, so that
// it takes many reads and the flush waits for them.
TEST(SysReadSome, NamedPipeWhoseServerIsGoneIsAtItsEnd) {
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
TEST(SysFlushDeathTest, FailedFlushIsReportedAtFlush) {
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

using Args = std::vector<std::wstring>;

TEST(SplitCommandLine, TheRuntimesRules) {
  struct Case {
    const wchar_t* line;
    Args want;
  } cases[] = {
      {L"", {L""}},
      {L"prog", {L"prog"}},
      {L"prog a b  c", {L"prog", L"a", L"b", L"c"}},
      {L"prog \ta\t ", {L"prog", L"a"}},
      {L"prog \"a b c\" d", {L"prog", L"a b c", L"d"}},
      {L"prog \"\" x", {L"prog", L"", L"x"}},
      {L"prog a\"b c\"d", {L"prog", L"ab cd"}},
      // Backslashes are literal unless a quote follows them.
      {L"prog C:\\Dir\\ a\\\\b", {L"prog", L"C:\\Dir\\", L"a\\\\b"}},
      {L"prog a\\\\b d\"e f\"g h", {L"prog", L"a\\\\b", L"de fg", L"h"}},
      {L"prog a\\\"b c d", {L"prog", L"a\"b", L"c", L"d"}},
      {L"prog a\\\\\\\"b c d", {L"prog", L"a\\\"b", L"c", L"d"}},
      {L"prog a\\\\\\\\\"b c\" d e", {L"prog", L"a\\\\b c", L"d", L"e"}},
      {L"prog \"C:\\Dir with space\\\\\" x",
       {L"prog", L"C:\\Dir with space\\", L"x"}},
      // Two quotes inside a quoted part are one literal quote.
      {L"prog a\"b\"\" c d", {L"prog", L"ab\" c d"}},
      {L"prog \"a\"\"b\"", {L"prog", L"a\"b"}},
      // An unclosed quote runs to the end of the line.
      {L"prog \"a b", {L"prog", L"a b"}},
      {L"prog \u00e4 \u263a", {L"prog", L"\u00e4", L"\u263a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.want);
  }
}

TEST(SplitCommandLine, TheProgramNameTakesBackslashesAsTheyAre) {
  struct Case {
    const wchar_t* line;
    Args want;
  } cases[] = {
      {L"\"C:\\Program Files\\do_zoze.exe\" list",
       {L"C:\\Program Files\\do_zoze.exe", L"list"}},
      {L"C:\\tools\\do_zoze.exe\\ x", {L"C:\\tools\\do_zoze.exe\\", L"x"}},
      {L"\"C:\\a\\\\\" x", {L"C:\\a\\\\", L"x"}},
      {L"\"prog\"\"name\" x", {L"progname", L"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.want);
  }
}

constexpr int32_t kCap = 2147483647;
constexpr uint64_t kGiB = uint64_t{1} << 30;

TEST(LargestFreeBlock, TheLeastOfCommitAddressSpaceAndTheCap) {
  struct Case {
    uint64_t page_file, address_space;
    int32_t want;
  } cases[] = {
      {64 * kGiB, 128 * 1024 * kGiB, kCap},
      {40000, 128 * 1024 * kGiB, 40000},
      {64 * kGiB, 51999, 51999},
      {uint64_t{kCap}, uint64_t{kCap} + 1, kCap},
      // Sizes whose low 32 bits alone would look small or negative.
      {4 * kGiB + 100, 8 * kGiB, kCap},
      {3 * kGiB, 5 * kGiB, kCap},
      {0, 64 * kGiB, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LargestFreeBlock(c.page_file, c.address_space), c.want)
        << c.page_file << " " << c.address_space;
}

TEST(MaxAvail, IsNeverNegative) {
  int32_t avail = MaxAvail();
  EXPECT_GE(avail, 0);
  EXPECT_LE(avail, kCap);
}

}  // namespace
