/*
 * Serves arguments from the argv that EnvironmentStart keeps by pointer, uncopied, and scans
 * environ afresh on every lookup.
 */
#include "platform/environment.h"

#include "platform/ascii.h"
#include "platform/start_system.h"

extern char** environ;

namespace {

int g_argc = 0;
char** g_argv = nullptr;

}  // namespace

void EnvironmentStart(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

std::string GetEnv(std::string_view name) {
  std::string wanted(name);
  for (char& c : wanted) c = AsciiUpper(c);
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    size_t eq = entry.find('=');
    // The whole part before the first '=' must match, so PATH does not find PATHEXT; an entry
    // without '=' is passed over.
    if (eq != std::string_view::npos && entry.substr(0, eq) == wanted)
      return std::string(entry.substr(eq + 1));
  }
  return std::string();
}

int ArgCount() { return g_argc > 0 ? g_argc - 1 : 0; }

std::string_view Arg(int n) {
  if (n < 1 || n > ArgCount()) return {};
  return g_argv[n];
}

bool SlashQuestionAsksForHelp() { return false; }
