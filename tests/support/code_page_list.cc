/*
 * Reads the code page list from the source tree at run time and words its numbers as a choice.
 */
#include "tests/support/code_page_list.h"

#include <fstream>
#include <stdexcept>

std::vector<std::string> CodePageListLines() {
  std::ifstream list(std::string(DO_ZOZE_SOURCE_DIR) +
                     "/platform/code_pages.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string ChoiceOf(const std::vector<std::string>& words) {
  std::string shown;
  for (size_t k = 0; k < words.size(); ++k) {
    // Of three words, k = 1 gets a comma before it and k = 2, the last, gets "or"; a single word
    // gets neither.
    if (k > 0) shown += k + 1 < words.size() ? ", " : " or ";
    shown += words[k];
  }
  return shown;
}

std::string KnownCodePagesShown() {
  std::vector<std::string> numbers;
  for (const std::string& line : CodePageListLines())
    numbers.push_back(line.substr(0, line.find(' ')));
  // A file that cannot be opened yields no lines, so it ends here.
  if (numbers.empty()) throw std::runtime_error("no platform/code_pages.txt");
  return ChoiceOf(numbers);
}
