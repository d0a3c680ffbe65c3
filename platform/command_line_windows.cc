/*
 * Cuts the line in one left-to-right pass with an index that both loops share: the first takes the
 * program name, the second one argument a round until the text ends.
 */
#include "platform/command_line_windows.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> args;
  size_t i = 0;
  const size_t n = line.size();

  // The program name: quotes only group, backslashes are path separators.
  std::wstring arg;
  bool quoted = false;
  for (; i < n && (quoted || !IsBlank(line[i])); ++i) {
    if (line[i] == L'"')
      quoted = !quoted;
    else
      arg += line[i];
  }
  args.push_back(arg);

  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    arg.clear();
    quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      wchar_t c = line[i];
      if (c == L'\\') {
        size_t slashes = 0;
        for (; i < n && line[i] == L'\\'; ++i) ++slashes;
        if (i < n && line[i] == L'"') {
          arg.append(slashes / 2, L'\\');
          // Three backslashes and a quote give one backslash and a literal quote. After two, the
          // quote stays unread, and the next round takes it as a bare one.
          if (slashes % 2) {
            arg += L'"';
            ++i;
          }
        } else {
          arg.append(slashes, L'\\');
        }
      } else if (c == L'"') {
        if (quoted && i + 1 < n && line[i + 1] == L'"') {
          arg += L'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    // Pushed even when empty, so "" on the command line still counts as an argument.
    args.push_back(arg);
  }
  return args;
}
