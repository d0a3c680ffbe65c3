/*
 * Feeds whole command lines to SplitCommandLine and compares the resulting words, in order, with a
 * table. The program name, always the first word, follows quoting rules of its own, so it has a
 * separate test from the arguments.
 */
#include "platform/command_line_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::wstring>;

// Before a quote, backslashes halve and an odd one makes the quote literal: three give one
// backslash and a quote, four give two and open a quoted part.
TEST(SplitCommandLine, TheRuntimesRules) {
  struct Case {
    const wchar_t* line;
    // Includes the program name, so even an empty line yields one empty word.
    Args want;
  } cases[] = {
      {L"", {L""}},
      {L"prog", {L"prog"}},
      {L"prog a b  c", {L"prog", L"a", L"b", L"c"}},
      {L"prog \ta\t ", {L"prog", L"a"}},
      {L"prog \"a b c\" d", {L"prog", L"a b c", L"d"}},
      {L"prog \"\" x", {L"prog", L"", L"x"}},
      {L"prog a\"b c\"d", {L"prog", L"ab cd"}},
      // Backslashes are literal unless a quote follows them.
      {L"prog C:\\Dir\\ a\\\\b", {L"prog", L"C:\\Dir\\", L"a\\\\b"}},
      {L"prog a\\\\b d\"e f\"g h", {L"prog", L"a\\\\b", L"de fg", L"h"}},
      {L"prog a\\\"b c d", {L"prog", L"a\"b", L"c", L"d"}},
      {L"prog a\\\\\\\"b c d", {L"prog", L"a\\\"b", L"c", L"d"}},
      {L"prog a\\\\\\\\\"b c\" d e", {L"prog", L"a\\\\b c", L"d", L"e"}},
      {L"prog \"C:\\Dir with space\\\\\" x",
       {L"prog", L"C:\\Dir with space\\", L"x"}},
      // Two quotes inside a quoted part are one literal quote.
      {L"prog a\"b\"\" c d", {L"prog", L"ab\" c d"}},
      {L"prog \"a\"\"b\"", {L"prog", L"a\"b"}},
      // An unclosed quote runs to the end of the line.
      {L"prog \"a b", {L"prog", L"a b"}},
      {L"prog \u00e4 \u263a", {L"prog", L"\u00e4", L"\u263a"}},
  };
  for (const Case& c : cases) {
    // A failed comparison prints only the words; this adds the line they came from.
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.want);
  }
}

// Here a quote only switches quoting on or off: two backslashes before it both stay, and a doubled
// quote adds nothing to the name.
TEST(SplitCommandLine, TheProgramNameTakesBackslashesAsTheyAre) {
  struct Case {
    const wchar_t* line;
    Args want;
  } cases[] = {
      {L"\"C:\\Program Files\\do_zoze.exe\" list",
       {L"C:\\Program Files\\do_zoze.exe", L"list"}},
      {L"C:\\tools\\do_zoze.exe\\ x", {L"C:\\tools\\do_zoze.exe\\", L"x"}},
      {L"\"C:\\a\\\\\" x", {L"C:\\a\\\\", L"x"}},
      {L"\"prog\"\"name\" x", {L"progname", L"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.want);
  }
}

}  // namespace
