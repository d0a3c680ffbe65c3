// A list served through a named pipe, for the Windows build's end-to-end
// tests: as a script or a service that hands a program its list does it.
//
//   zoze_list_pipe_server PIPE LIST-FILE RENAME-FROM RENAME-TO PROGRAM
//                         [ARG...]
//
// Makes the named pipe PIPE (\\.\pipe\NAME), starts PROGRAM with the ARGs
// and PIPE as its last argument (standard handles and environment its
// own), and once PROGRAM has opened the pipe: renames RENAME-FROM to
// RENAME-TO unless RENAME-FROM is "-" (a failure is one line on standard
// error), sends LIST-FILE's bytes, waits until PROGRAM has read them
// (FlushFileBuffers) and disconnects. Its status is PROGRAM's, or 250 when
// it could not serve the list.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kServeFailed = 250;

// One argument as the command line carries it, for CommandLineToArgvW and
// the C runtime's parsers: quoted, with the backslashes before a quote
// doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

void Complain(const char* what) {
  std::fprintf(stderr, "zoze_list_pipe_server: %s failed, error %lu\n",
               what, static_cast<unsigned long>(GetLastError()));
  std::fflush(stderr);
}

std::string ReadWhole(const std::wstring& name) {
  std::string bytes;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0)
    bytes.append(buf, got);
  CloseHandle(h);
  return bytes;
}

struct Serve {
  HANDLE pipe;
  std::string list;
  std::wstring rename_from, rename_to;
  bool served = false;
};

DWORD WINAPI ServeList(void* context) {
  Serve& s = *static_cast<Serve*>(context);
  if (!ConnectNamedPipe(s.pipe, nullptr) &&
      GetLastError() != ERROR_PIPE_CONNECTED) {
    Complain("ConnectNamedPipe");
    return 0;
  }
  if (s.rename_from != L"-" && !MoveFileExW(s.rename_from.c_str(),
                                            s.rename_to.c_str(), 0))
    Complain("the rename");
  DWORD put = 0;
  if (!WriteFile(s.pipe, s.list.data(), static_cast<DWORD>(s.list.size()),
                 &put, nullptr) ||
      put != s.list.size()) {
    Complain("WriteFile");
    return 0;
  }
  // Until the program has read it all: a disconnect drops what it has not.
  if (!FlushFileBuffers(s.pipe)) {
    Complain("FlushFileBuffers");
    return 0;
  }
  if (!DisconnectNamedPipe(s.pipe)) {
    Complain("DisconnectNamedPipe");
    return 0;
  }
  s.served = true;
  return 0;
}

}  // namespace

int main() {
  // The arguments as Windows holds them, whatever the code page.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 6) {
    std::fprintf(stderr, "usage: zoze_list_pipe_server PIPE LIST-FILE "
                         "RENAME-FROM RENAME-TO PROGRAM [ARG...]\n");
    return 2;
  }
  const std::wstring name = argv[1];
  Serve s;
  s.list = ReadWhole(argv[2]);
  s.rename_from = argv[3];
  s.rename_to = argv[4];
  s.pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                            PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                            nullptr);
  if (s.pipe == INVALID_HANDLE_VALUE) {
    Complain("CreateNamedPipeW");
    return kServeFailed;
  }

  const std::wstring program = argv[5];
  std::wstring line;
  AppendQuoted(line, program);
  for (int n = 6; n < argc; ++n) {
    line += L' ';
    AppendQuoted(line, argv[n]);
  }
  line += L' ';
  AppendQuoted(line, name);
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION child = {};
  if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &start, &child)) {
    Complain("CreateProcessW");
    return kServeFailed;
  }
  HANDLE server = CreateThread(nullptr, 0, ServeList, &s, 0, nullptr);
  if (!server) {
    Complain("CreateThread");
    TerminateProcess(child.hProcess, kServeFailed);
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = kServeFailed;
  GetExitCodeProcess(child.hProcess, &status);
  // A program that ended without reading its list leaves the server
  // waiting for it: that is the program's end to report, not a hang.
  if (server && WaitForSingleObject(server, 5000) != WAIT_OBJECT_0)
    std::fprintf(stderr, "zoze_list_pipe_server: the list was not read\n");
  return static_cast<int>(s.served ? status : kServeFailed);
}
