// The environment and the command line.
#ifndef DO_ZOZE_PLATFORM_ENVIRONMENT_H_
#define DO_ZOZE_PLATFORM_ENVIRONMENT_H_

#include <string_view>

#include "text/short_string.h"

// Keeps argc/argv for ArgCount and Arg.
void EnvironmentStart(int argc, char** argv);

// The value of the variable whose name equals `name` upper-cased (a to z),
// byte for byte; empty when there is none. Values keep their first 255 bytes.
Str255 GetEnv(std::string_view name);

// The number of arguments after the program name.
int ArgCount();
// Argument n (1-based), whole; empty beyond ArgCount.
std::string_view Arg(int n);

#endif  // DO_ZOZE_PLATFORM_ENVIRONMENT_H_
