// The fuzz targets' own reading of what a word is, written the obvious way
// so that the real word functions have something independent to answer to.
#ifndef DO_ZOZE_FUZZ_REFERENCE_WORDS_H_
#define DO_ZOZE_FUZZ_REFERENCE_WORDS_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Start and end (0-based, end exclusive) of every space-separated word.
inline std::vector<std::pair<size_t, size_t>> Words(const std::string& s) {
  std::vector<std::pair<size_t, size_t>> words;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    size_t b = i;
    while (i < s.size() && s[i] != ' ') ++i;
    words.push_back({b, i});
  }
  return words;
}

#endif  // DO_ZOZE_FUZZ_REFERENCE_WORDS_H_
