#include "platform/file_io.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/file_io_system.h"
#include "platform/keyboard_break_windows.h"
#include "platform/start_system.h"
#include "platform/wide_text_windows.h"
#include "platform/write_all_windows.h"

namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

int LastError() { return static_cast<int>(GetLastError()); }

// A full disk is error 101 wherever it shows, and so is a write that put
// down nothing without an error.
int WriteErrorNumber(long err) {
  return (err <= 0 || err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL)
             ? kErrorShortWrite
             : static_cast<int>(err);
}

// An offset given with each read or write (OVERLAPPED) cannot be negative;
// such an offset is refused as SetFilePointerEx refuses it.
void RefuseNegativeOffset(int64_t offset, const char* label) {
  if (offset < 0) FatalError(ERROR_NEGATIVE_SEEK, "seek", label);
}

// Whether the open file may be used for `access`: 0, or the code of the
// refusal. The area files must be files on a disk (a pipe would hang the
// index read, a device swallow the rewrites), and a file marked read-only is
// refused for writing even where the account could write it, as DOS refuses
// it. The list may be anything readable but a directory. CreateFileW
// refuses a directory itself; one that does open shows as a disk file, so
// the attributes are checked as well.
int CheckOpened(HANDLE h, FileAccess access) {
  SetLastError(ERROR_SUCCESS);
  DWORD type = GetFileType(h);
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != ERROR_SUCCESS)
    return LastError();
  if (type != FILE_TYPE_DISK)
    return access == FileAccess::kStream ? 0 : ERROR_NOT_SUPPORTED;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return LastError();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return ERROR_ACCESS_DENIED;
  if (access == FileAccess::kUpdate &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  return 0;
}

// Opens with the share mode given: the rights and the checks of `access`.
int OpenWithShare(intptr_t& handle, std::string_view name, FileAccess access,
                  DWORD share) {
  handle = kNoFile;
  std::wstring wide;
  if (!WideName(name, wide) || wide.empty()) return ERROR_INVALID_NAME;
  DWORD rights = GENERIC_READ;
  if (access == FileAccess::kUpdate) rights |= GENERIC_WRITE;
  HANDLE h = CreateFileW(wide.c_str(), rights, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  int err = CheckOpened(h, access);
  if (err != 0) {
    CloseHandle(h);
    return err;
  }
  handle = reinterpret_cast<intptr_t>(h);
  return 0;
}

}  // namespace

int FileOpen(intptr_t& handle, std::string_view name, FileAccess access) {
  // Every share flag: a file the tool only reads neither locks another
  // program out nor is locked out by it, and may be renamed or deleted
  // meanwhile, as on POSIX.
  return OpenWithShare(handle, name, access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

bool FileIsNamed(intptr_t handle, std::string_view name) {
  std::wstring wide;
  if (!WideName(name, wide) || wide.empty()) return false;
  // A handle for the attributes alone meets no share mode.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION named, held;
  const bool same = GetFileInformationByHandle(h, &named) &&
                    GetFileInformationByHandle(Handle(handle), &held) &&
                    named.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
                    named.nFileIndexHigh == held.nFileIndexHigh &&
                    named.nFileIndexLow == held.nFileIndexLow;
  CloseHandle(h);
  return same;
}

int FileOpenAlone(intptr_t& handle, std::string_view name, const char* label) {
  (void)label;
  int err = OpenWithShare(handle, name, FileAccess::kUpdate, FILE_SHARE_READ);
  return err == ERROR_SHARING_VIOLATION ? kFileInUse : err;
}

// The share mode keeps every other writer out for as long as the file is
// open, so nothing can be lost and the name cannot be moved.
bool FileAloneLost() { return false; }

void FileEndAloneLost() { FatalError(kErrorShortWrite, "lease"); }

bool FileAloneStillNamed() { return true; }

int FileHoldLock(intptr_t, bool) { return 0; }

size_t FileReadSome(intptr_t handle, void* buf, size_t n, const char* label) {
  DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  DWORD got = 0;
  if (BreakableReadFile(Handle(handle), buf, chunk, &got)) return got;
  DWORD err = GetLastError();
  if (err == ERROR_OPERATION_ABORTED) PollBreak();  // cancelled by the break
  // A pipe whose writer has gone is at its end, not broken: an anonymous
  // pipe's writer closed (ERROR_BROKEN_PIPE), a named pipe's server
  // disconnected once it had sent the list (ERROR_PIPE_NOT_CONNECTED).
  if (err == ERROR_BROKEN_PIPE || err == ERROR_PIPE_NOT_CONNECTED ||
      err == ERROR_HANDLE_EOF)
    return 0;
  FatalError(static_cast<int>(err), "read", label);
}

void FileWriteAll(intptr_t handle, const void* buf, size_t n,
                  const char* label) {
  long err = WriteAll(Handle(handle), buf, n);
  if (err == ERROR_OPERATION_ABORTED) PollBreak();  // ended by the break
  if (err != 0) FatalError(WriteErrorNumber(err), "write", label);
}

bool FileTryWriteAll(intptr_t handle, const void* buf, size_t n) {
  return WriteAll(Handle(handle), buf, n) == 0;
}

void FileWriteText(intptr_t handle, std::string_view text, const char* label) {
  DWORD mode = 0;
  if (!GetConsoleMode(Handle(handle), &mode)) {
    FileWriteAll(handle, text.data(), text.size(), label);
    return;
  }
  long err = WriteConsoleAll(Handle(handle), WideText(text));
  if (err == ERROR_OPERATION_ABORTED) PollBreak();  // ended by the break
  if (err != 0) FatalError(WriteErrorNumber(err), "write", label);
}

size_t FileReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
                  const char* label) {
  RefuseNegativeOffset(offset, label);
  DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (ReadFile(Handle(handle), buf, chunk, &got, &at)) return got;
  DWORD err = GetLastError();
  if (err == ERROR_HANDLE_EOF) return 0;
  FatalError(static_cast<int>(err), "read", label);
}

int FileWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
                size_t& stored, const char* label) {
  RefuseNegativeOffset(offset, label);
  long err = WriteAllAt(Handle(handle), offset, buf, n, &stored);
  return err == 0 ? 0 : WriteErrorNumber(err);
}

int64_t FileSize(intptr_t handle, const char* label) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(Handle(handle), &size))
    FatalError(LastError(), "size", label);
  return size.QuadPart;
}

namespace {

int FlushBuffers(intptr_t handle) {
  return FlushFileBuffers(Handle(handle)) ? 0 : LastError();
}

FlushCall g_flush = FlushBuffers;

}  // namespace

void FileStart() {}

int64_t FileSizeLimit() { return INT64_MAX; }

FlushCall SetFlushCall(FlushCall call) { return std::exchange(g_flush, call); }

void FileFlush(intptr_t handle, const char* label) {
  if (int err = g_flush(handle))
    FatalError(WriteErrorNumber(static_cast<long>(err)), "flush", label);
}

void FileClose(intptr_t handle, const char* label) {
  if (!CloseHandle(Handle(handle))) FatalError(LastError(), "close", label);
}

intptr_t StandardOutputFile() {
  return reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
}

intptr_t StandardErrorFile() {
  return reinterpret_cast<intptr_t>(GetStdHandle(STD_ERROR_HANDLE));
}
