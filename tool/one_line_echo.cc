/*
 * Works on a copy and swaps bytes one for one, so the length stays.
 */
#include "tool/one_line_echo.h"

std::string OneLineEcho(std::string_view value) {
  std::string shown(value);
  for (char& c : shown)
    if (c == '\r' || c == '\n' || c == '\a' || c == '\b') c = '?';
  return shown;
}
