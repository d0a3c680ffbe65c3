// The environment and the command line, as the tool's bytes.
//
// Each system provides every function here (environment_posix.cc,
// environment_windows.cc): POSIX hands main's arguments and the
// environment on as they are; Windows reads the wide command line and the
// wide environment and turns them into UTF-8 (command_line_windows.h,
// wide_text_windows.h).
#ifndef DO_ZOZE_PLATFORM_ENVIRONMENT_H_
#define DO_ZOZE_PLATFORM_ENVIRONMENT_H_

#include <string>
#include <string_view>

// EnvironmentStart (start_system.h) keeps the command line first.

// The value of the variable whose name equals `name` upper-cased (a to z),
// byte for byte; empty when there is none.
std::string GetEnv(std::string_view name);

// The number of arguments after the program name.
int ArgCount();
// Argument n (1-based), whole; empty beyond ArgCount.
std::string_view Arg(int n);

// Whether "/?" is how the system's users ask a program for its help: so on
// Windows; on POSIX it is a file name like any other.
bool SlashQuestionAsksForHelp();

#endif  // DO_ZOZE_PLATFORM_ENVIRONMENT_H_
