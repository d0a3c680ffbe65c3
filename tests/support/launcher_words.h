// The launcher of the programs under test (Wine, or qemu-user with its
// options), as the build hands it to the test programs: one string,
// DO_ZOZE_TOOL_LAUNCHER, its words separated by '|'.
#ifndef DO_ZOZE_TESTS_SUPPORT_LAUNCHER_WORDS_H_
#define DO_ZOZE_TESTS_SUPPORT_LAUNCHER_WORDS_H_

#include <string>
#include <string_view>
#include <vector>

// The words of `launcher`; none when it is empty.
inline std::vector<std::string> LauncherWords(std::string_view launcher) {
  std::vector<std::string> words;
  if (launcher.empty()) return words;
  size_t start = 0;
  for (;;) {
    const size_t bar = launcher.find('|', start);
    words.emplace_back(launcher.substr(start, bar - start));
    if (bar == std::string_view::npos) return words;
    start = bar + 1;
  }
}

#endif  // DO_ZOZE_TESTS_SUPPORT_LAUNCHER_WORDS_H_
