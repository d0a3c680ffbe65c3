#include "platform/environment.h"

#include <windows.h>

#include <vector>

#include "platform/ascii.h"
#include "platform/command_line_windows.h"
#include "platform/start_system.h"
#include "platform/wide_text_windows.h"

namespace {

// The arguments as UTF-8, the program name first.
std::vector<std::string> g_args;

}  // namespace

// The wide command line rather than main's: the C runtime's narrow argv has
// been through the ANSI code page, which loses every character it lacks.
void EnvironmentStart(int, char**) {
  g_args.clear();
  for (const std::wstring& arg : SplitCommandLine(GetCommandLineW()))
    g_args.push_back(Utf8Text(arg));
}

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
