// The Windows command line as arguments.
//
// Windows hands a program one string. The C runtime's documented rules
// split it: spaces and tabs separate arguments outside double quotes;
// 2n backslashes before a quote are n backslashes and the quote opens or
// closes a quoted part, 2n+1 backslashes before a quote are n backslashes
// and a literal quote; other backslashes are literal; inside a quoted part,
// two quotes are one literal quote. The program name, the first argument,
// ends at the first space or tab outside quotes and takes backslashes as
// they are.
#ifndef DO_ZOZE_PLATFORM_COMMAND_LINE_WINDOWS_H_
#define DO_ZOZE_PLATFORM_COMMAND_LINE_WINDOWS_H_

#include <string>
#include <string_view>
#include <vector>

// The program name and then every argument; never empty.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

#endif  // DO_ZOZE_PLATFORM_COMMAND_LINE_WINDOWS_H_
