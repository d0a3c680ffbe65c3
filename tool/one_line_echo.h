// How a message echoes a value it was given (an argument, an environment
// variable): as it is, but for the bytes that would break the message's one
// line or ring the bell.
#ifndef DO_ZOZE_TOOL_ONE_LINE_ECHO_H_
#define DO_ZOZE_TOOL_ONE_LINE_ECHO_H_

#include <string>
#include <string_view>

// `value` with every CR, LF, BEL and BS shown as '?'.
std::string OneLineEcho(std::string_view value);

#endif  // DO_ZOZE_TOOL_ONE_LINE_ECHO_H_
