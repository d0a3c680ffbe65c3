// The break under a read or a write that waits: on Windows the handler's
// thread cancels the call of the main thread, and the run ends as at a
// console call. A pipe that sends nothing stands for the list, one that
// nobody reads for a console or standard output; the break comes as it
// does from a console window, through the console's own control event.
#include "platform/system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/run.h"
#include "platform/text_file.h"

namespace {

DWORD WINAPI RaiseBreak(void* delay) {
  Sleep(static_cast<DWORD>(reinterpret_cast<uintptr_t>(delay)));
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
    std::fprintf(stderr, "no control event: %lu\n", GetLastError());
  return 0;
}

// In the death test's process: the break `delay_ms` after the start, and a
// read, after `read_after_ms`, of a pipe whose writer stays silent. Ends
// with status 1 should the read ever come back.
[[noreturn]] void ReadThePipeAndBreak(DWORD delay_ms, DWORD read_after_ms) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // A console of the process's own, so that the event reaches no other.
  FreeConsole();
  if (!AllocConsole()) std::fprintf(stderr, "no console: %lu\n", GetLastError());
  SysStart(0, nullptr);
  SysConsoleStart(reinterpret_cast<intptr_t>(err));
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) std::exit(2);
  HANDLE raiser = CreateThread(
      nullptr, 0, RaiseBreak,
      reinterpret_cast<void*>(static_cast<uintptr_t>(delay_ms)), 0, nullptr);
  if (!raiser) std::exit(2);
  if (read_after_ms > 0) {
    WaitForSingleObject(raiser, INFINITE);
    while (SysStop() == StopReason::kNone) Sleep(1);
    Sleep(read_after_ms);
  }
  // The list's read with no look at the stop before it, as the first read
  // of a line that runs on.
  auto list = std::make_unique<TextFile>();
  list->handle = reinterpret_cast<intptr_t>(read_end);
  (void)TextEof(*list);
  std::fprintf(stderr, "the read came back\n");
  std::exit(1);
}

TEST(StopDeathTest, EndsTheReadOfAPipeThatSendsNothing) {
  // The break while the read waits.
  EXPECT_EXIT(ReadThePipeAndBreak(300, 0), testing::ExitedWithCode(255),
              "^\\^C\r?\n$");
  // The break before the read begins, its handler's first cancel long past.
  EXPECT_EXIT(ReadThePipeAndBreak(0, 100), testing::ExitedWithCode(255),
              "^\\^C\r?\n$");
}

// In the death test's process: the break 300 ms after the start, and a
// write of more than the pipe holds, to a pipe nobody reads: standard
// output's write (WriteStream), or the console's own when the console is
// that pipe. Ends with status 1 should the write ever come back.
[[noreturn]] void WriteThePipeAndBreak(bool console) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  if (!AllocConsole()) std::fprintf(stderr, "no console: %lu\n", GetLastError());
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 4096)) std::exit(2);
  SysStart(0, nullptr);
  SysConsoleStart(reinterpret_cast<intptr_t>(console ? write_end : err));
  HANDLE raiser = CreateThread(nullptr, 0, RaiseBreak,
                               reinterpret_cast<void*>(uintptr_t{300}), 0,
                               nullptr);
  if (!raiser) std::exit(2);
  const std::string text(256 * 1024, 'x');
  if (console)
    Write(text);
  else
    (void)WriteStream(reinterpret_cast<intptr_t>(write_end), text);
  std::fprintf(stderr, "the write came back\n");
  std::exit(1);
}

TEST(StopDeathTest, EndsAWriteToAPipeNobodyReads) {
  // The "^C" line on a console that takes it.
  EXPECT_EXIT(WriteThePipeAndBreak(false), testing::ExitedWithCode(255),
              "^\\^C\r?\n$");
  // None where the console is the pipe that waits: it cannot get out.
  EXPECT_EXIT(WriteThePipeAndBreak(true), testing::ExitedWithCode(255), "^$");
}

}  // namespace
