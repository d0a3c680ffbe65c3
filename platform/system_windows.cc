// system.h on Windows.
#include "platform/system.h"

#include <windows.h>

#include <atomic>
#include <climits>
#include <utility>

#include "platform/ascii.h"

namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The calls count in DWORDs: a gigabyte a call is plenty.
DWORD Chunk(size_t n) {
  return n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
}

int LastError() { return static_cast<int>(GetLastError()); }

// A call that failed without saying why is still a failed call.
int LastErrorOr(int otherwise) {
  const int err = LastError();
  return err != 0 ? err : otherwise;
}

// ---- UTF-8, the tool's strings, and UTF-16, the API's ----

// The conversions take int counts; the tool's strings are far shorter.
int Count(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

bool ToWide(std::string_view text, DWORD flags, std::wstring& out) {
  out.clear();
  if (text.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, flags, text.data(), Count(text.size()),
                              nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(CP_UTF8, flags, text.data(), Count(text.size()),
                             out.data(), n) == n;
}

// For text that is shown: bytes that are not UTF-8 become U+FFFD.
std::wstring WideText(std::string_view text) {
  std::wstring out;
  ToWide(text, 0, out);
  return out;
}

// For a name, false where it holds a NUL or bytes that are not UTF-8: it
// cannot be given to the system whole, and a name changed on the way could
// open a different file.
bool WideName(std::string_view name, std::wstring& out) {
  if (name.find('\0') != std::string_view::npos) return false;
  return ToWide(name, MB_ERR_INVALID_CHARS, out) && !out.empty();
}

// An unpaired surrogate becomes U+FFFD.
std::string Utf8Text(std::wstring_view text) {
  std::string out;
  if (text.empty()) return out;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), Count(text.size()),
                              nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  if (WideCharToMultiByte(CP_UTF8, 0, text.data(), Count(text.size()),
                          out.data(), n, nullptr, nullptr) != n)
    out.clear();
  return out;
}

// ---- The stop ----

std::atomic<int> g_stop{0};  // a StopReason

// The thread that reads and writes (a real handle, which
// CancelSynchronousIo needs), and whether it is in a call that the handler
// may cancel. The lock keeps a cancel from landing on whatever that thread
// does after the call, such as a record's write; it needs no start-up.
HANDLE g_worker = nullptr;
SRWLOCK g_wait_lock = SRWLOCK_INIT;
bool g_waiting = false;

void SetWaiting(bool waiting) {
  AcquireSRWLockExclusive(&g_wait_lock);
  g_waiting = waiting;
  ReleaseSRWLockExclusive(&g_wait_lock);
}

// `call` as one the break's handler may cancel (ERROR_OPERATION_ABORTED).
template <typename Call>
BOOL Waiting(Call call) {
  SetWaiting(true);
  const BOOL ok = call();
  const DWORD err = GetLastError();
  SetWaiting(false);
  SetLastError(err);
  return ok;
}

// The code of a call that may have been cancelled.
int WaitFailure() {
  return GetLastError() == ERROR_OPERATION_ABORTED ? kInterrupted
                                                   : LastErrorOr(kWroteNothing);
}

// Runs on a thread the system starts for the event, and never returns: a
// handler thread still on its way out when the process exits can take the
// whole process down with it under Wine (a kill in place of the exit
// status). The main thread may have looked at the stop just before it was
// asked and not yet begun its call, which one cancel would miss; so the
// call in progress is cancelled every 10 ms until the run ends.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  g_stop.compare_exchange_strong(none, static_cast<int>(StopReason::kBreak));
  for (;;) {
    AcquireSRWLockExclusive(&g_wait_lock);
    if (g_waiting && g_worker) CancelSynchronousIo(g_worker);
    ReleaseSRWLockExclusive(&g_wait_lock);
    Sleep(10);
  }
}

// ---- Start ----

std::vector<std::string> g_args;  // as UTF-8, the program name first

// A parent may hand over a standard handle that is not open in this
// process. Its value could then be given to an area file the tool opens,
// and the console or the error report would write into that file. Such a
// handle is dropped instead: writes to it fail with ERROR_INVALID_HANDLE,
// as to the stale one.
void DropStaleStandardHandles() {
  const DWORD kWhich[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                          STD_ERROR_HANDLE};
  for (DWORD which : kWhich) {
    HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) continue;
    SetLastError(ERROR_SUCCESS);
    if (GetFileType(h) == FILE_TYPE_UNKNOWN &&
        GetLastError() == ERROR_INVALID_HANDLE)
      SetStdHandle(which, nullptr);
  }
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// ---- Files ----

// Whether the open file may be used for `access`: 0, or the code of the
// refusal. CreateFileW refuses a directory itself; one that does open
// shows as a disk file, so the attributes are looked at as well.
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

constexpr DWORD kEveryShare =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int OpenWithShare(intptr_t& handle, std::string_view name, FileAccess access,
                  DWORD share) {
  handle = kNoFile;
  std::wstring wide;
  if (!WideName(name, wide)) return ERROR_INVALID_NAME;
  DWORD rights = GENERIC_READ;
  if (access == FileAccess::kUpdate) rights |= GENERIC_WRITE;
  HANDLE h = CreateFileW(wide.c_str(), rights, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  if (const int err = CheckOpened(h, access)) {
    CloseHandle(h);
    return err;
  }
  handle = reinterpret_cast<intptr_t>(h);
  return 0;
}

// An offset given with each read or write (OVERLAPPED) cannot be negative;
// such an offset is refused as SetFilePointerEx refuses it.
bool At(int64_t offset, OVERLAPPED& at) {
  at = OVERLAPPED{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return offset >= 0;
}

int FlushBuffers(intptr_t handle) {
  return FlushFileBuffers(Handle(handle)) ? 0 : LastError();
}
FlushCall g_flush = FlushBuffers;

// ---- The console ----

HANDLE g_console = nullptr;
bool g_screen = false;   // a console screen buffer: WriteConsoleW
WORD g_start_attr = 7;   // the console's own, given back at the end
bool g_attr_changed = false;

// A console screen takes characters, as UTF-16: in pieces that the stack
// holds (running out of the heap is reported here too) and older consoles'
// 64 KiB buffer takes, each cut where a character ends.
int WriteScreen(HANDLE h, std::string_view utf8) {
  constexpr size_t kPiece = 4096;
  wchar_t wide[kPiece];
  while (!utf8.empty()) {
    size_t take = utf8.size() < kPiece ? utf8.size() : kPiece;
    for (int k = 0; k < 3 && take < utf8.size() &&
                    (static_cast<uint8_t>(utf8[take]) & 0xC0) == 0x80;
         ++k)
      --take;  // not into a character's continuation bytes
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Count(take),
                                      wide, static_cast<int>(kPiece));
    utf8.remove_prefix(take);
    for (int at = 0; at < n;) {
      DWORD written = 0;
      if (!Waiting([&] {
            return WriteConsoleW(h, wide + at, static_cast<DWORD>(n - at),
                                 &written, nullptr);
          }))
        return WaitFailure();
      if (written == 0) return kWroteNothing;
      at += static_cast<int>(written);
    }
  }
  return 0;
}

}  // namespace

void SysStart(int, char**) {
  DropStaleStandardHandles();
  // A caller may have started the run with Ctrl-C turned off (start /b, a
  // new process group); the break must still reach it.
  SetConsoleCtrlHandler(nullptr, FALSE);
  g_args.clear();
  for (const std::wstring& arg : SplitCommandLine(GetCommandLineW()))
    g_args.push_back(Utf8Text(arg));
  // Without a handle of its own, a call simply cannot be cancelled.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
                       GetCurrentProcess(), &g_worker, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    g_worker = nullptr;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

// Windows keeps the whole number, so a system error code above 255 reaches
// the caller as it is.
void SysExit(int status) { ExitProcess(static_cast<UINT>(status)); }

StopReason SysStop() { return static_cast<StopReason>(g_stop.load()); }

std::string GetEnv(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = AsciiUpper(c);
  const std::wstring wide_name = WideText(upper);
  std::wstring value(256, L'\0');
  for (;;) {
    DWORD n = GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                      static_cast<DWORD>(value.size()));
    if (n == 0) return std::string();  // unset, or set and empty
    if (n < value.size()) {
      value.resize(n);
      return Utf8Text(value);
    }
    value.resize(n);  // the room it needs, its terminator included
  }
}

int ArgCount() {
  return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1;
}

std::string_view Arg(int n) {
  if (n < 1 || n > ArgCount()) return {};
  return g_args[static_cast<size_t>(n)];
}

bool SlashQuestionAsksForHelp() { return true; }

const char* RightsNotOwn() { return nullptr; }

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> args;
  size_t i = 0;
  const size_t n = line.size();

  // The program name: quotes only group, backslashes are path separators.
  std::wstring arg;
  bool quoted = false;
  for (; i < n && (quoted || !IsBlank(line[i])); ++i) {
    if (line[i] == L'"')
      quoted = !quoted;
    else
      arg += line[i];
  }
  args.push_back(arg);

  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    arg.clear();
    quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      wchar_t c = line[i];
      if (c == L'\\') {
        size_t slashes = 0;
        for (; i < n && line[i] == L'\\'; ++i) ++slashes;
        if (i < n && line[i] == L'"') {
          arg.append(slashes / 2, L'\\');
          if (slashes % 2) {
            arg += L'"';
            ++i;
          }
        } else {
          arg.append(slashes, L'\\');
        }
      } else if (c == L'"') {
        if (quoted && i + 1 < n && line[i + 1] == L'"') {
          arg += L'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    args.push_back(arg);
  }
  return args;
}

int32_t LargestFreeBlock(uint64_t avail_page_file, uint64_t avail_virtual) {
  constexpr uint64_t kCap = 2147483647;
  uint64_t room =
      avail_page_file < avail_virtual ? avail_page_file : avail_virtual;
  return static_cast<int32_t>(room > kCap ? kCap : room);
}

int32_t MaxAvail() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return LargestFreeBlock(~0ull, ~0ull);
  return LargestFreeBlock(status.ullAvailPageFile, status.ullAvailVirtual);
}

int SysOpen(intptr_t& handle, std::string_view name, FileAccess access) {
  return OpenWithShare(handle, name, access, kEveryShare);
}

int SysOpenAlone(intptr_t& handle, std::string_view name) {
  int err = OpenWithShare(handle, name, FileAccess::kUpdate, FILE_SHARE_READ);
  return err == ERROR_SHARING_VIOLATION ? kInUse : err;
}

bool SysAloneStillNamed() { return true; }

bool SysSameFile(intptr_t handle, std::string_view name) {
  std::wstring wide;
  if (!WideName(name, wide)) return false;
  // A handle for the attributes alone meets no share mode.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kEveryShare,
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

int SysHoldLock(intptr_t, bool) { return 0; }

int SysReadSome(intptr_t handle, void* buf, size_t n, size_t& got) {
  DWORD read = 0;
  const BOOL ok = Waiting(
      [&] { return ReadFile(Handle(handle), buf, Chunk(n), &read, nullptr); });
  got = read;
  if (ok) return 0;
  got = 0;
  // A pipe whose writer has gone is at its end, not broken: an anonymous
  // pipe's writer closed (ERROR_BROKEN_PIPE), a named pipe's server
  // disconnected once it had sent the list (ERROR_PIPE_NOT_CONNECTED).
  const DWORD err = GetLastError();
  if (err == ERROR_BROKEN_PIPE || err == ERROR_PIPE_NOT_CONNECTED ||
      err == ERROR_HANDLE_EOF)
    return 0;
  return WaitFailure();
}

int SysReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
              size_t& got) {
  got = 0;
  OVERLAPPED at;
  if (!At(offset, at)) return ERROR_NEGATIVE_SEEK;
  DWORD read = 0;
  if (ReadFile(Handle(handle), buf, Chunk(n), &read, &at)) {
    got = read;
    return 0;
  }
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : LastError();
}

int SysWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
               size_t& put) {
  put = 0;
  OVERLAPPED at;
  if (!At(offset, at)) return ERROR_NEGATIVE_SEEK;
  DWORD written = 0;
  if (!WriteFile(Handle(handle), buf, Chunk(n), &written, &at))
    return LastErrorOr(kWroteNothing);
  put = written;
  return written == 0 && n > 0 ? kWroteNothing : 0;
}

int SysWrite(intptr_t handle, const void* buf, size_t n, size_t& put) {
  put = 0;
  const HANDLE h = Handle(handle);
  DWORD mode = 0;
  if (h == g_console ? g_screen : GetConsoleMode(h, &mode) != 0) {
    const int err =
        WriteScreen(h, std::string_view(static_cast<const char*>(buf), n));
    if (err == 0) put = n;
    return err;
  }
  DWORD written = 0;
  if (!Waiting([&] { return WriteFile(h, buf, Chunk(n), &written, nullptr); }))
    return WaitFailure();
  put = written;
  return written == 0 && n > 0 ? kWroteNothing : 0;
}

int SysSize(intptr_t handle, int64_t& size) {
  LARGE_INTEGER got;
  if (!GetFileSizeEx(Handle(handle), &got)) return LastError();
  size = got.QuadPart;
  return 0;
}

// No file-size limit of the POSIX kind.
int64_t SysSizeLimit() { return INT64_MAX; }

FlushCall SetFlushCall(FlushCall call) { return std::exchange(g_flush, call); }

int SysFlush(intptr_t handle) { return g_flush(handle); }

int SysClose(intptr_t handle) {
  return CloseHandle(Handle(handle)) ? 0 : LastError();
}

bool SysFullDisk(int code) {
  return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
}

const int kWriteFault = ERROR_WRITE_FAULT;
const std::string_view kOutLineEnd = "\r\n";

intptr_t SysStandardOutput() {
  return reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
}

intptr_t SysStandardError() {
  return reinterpret_cast<intptr_t>(GetStdHandle(STD_ERROR_HANDLE));
}

void SysConsoleStart(intptr_t handle) {
  g_console = Handle(handle);
  DWORD mode = 0;
  g_screen = GetConsoleMode(g_console, &mode) != 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (g_screen && GetConsoleScreenBufferInfo(g_console, &info))
    g_start_attr = info.wAttributes;
}

intptr_t SysConsole() { return reinterpret_cast<intptr_t>(g_console); }

ConsoleKind SysConsoleKind() {
  return g_screen ? ConsoleKind::kScreen : ConsoleKind::kPlain;
}

int SysScreenAttribute(uint8_t attr) {
  if (!g_screen) return 0;
  g_attr_changed = true;
  return SetConsoleTextAttribute(g_console, attr) ? 0
                                                  : LastErrorOr(kWriteFault);
}

int SysScreenClear() {
  if (!g_screen) return 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(g_console, &info))
    return LastErrorOr(kWriteFault);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                      static_cast<DWORD>(info.dwSize.Y);
  const COORD home = {0, 0};
  DWORD done = 0;
  if (!FillConsoleOutputCharacterW(g_console, L' ', cells, home, &done) ||
      !FillConsoleOutputAttribute(g_console, info.wAttributes, cells, home,
                                  &done) ||
      !SetConsoleCursorPosition(g_console, home))
    return LastErrorOr(kWriteFault);
  return 0;
}

void SysScreenRestore() {
  if (!g_attr_changed) return;
  g_attr_changed = false;
  (void)SetConsoleTextAttribute(g_console, g_start_attr);
}

// The OEM code page is the one in which DOS programs on this machine show
// their text, and so the one its sysop's lists were most likely kept in.
int SysOemCodePage() {
  const UINT oem = GetOEMCP();
  return oem <= INT_MAX ? static_cast<int>(oem) : 0;
}
