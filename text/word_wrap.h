// Filling words into lines, for texts written from parts that can change
// (the preview's help, which names the code pages known; the manual's plain
// text).
#ifndef DO_ZOZE_TEXT_WORD_WRAP_H_
#define DO_ZOZE_TEXT_WORD_WRAP_H_

#include <cstddef>
#include <string>
#include <string_view>

// The words of `text` (runs of bytes other than space and LF) filled into
// lines of at most `width` bytes, one space between words, each line begun
// with `first` (the first line) or `rest` (the others) and ended by LF. A
// word too long for a line stands alone on one. Empty for a text of no
// words.
inline std::string WrapWords(std::string_view text, std::string_view first,
                             std::string_view rest, size_t width) {
  std::string out;
  size_t line_start = 0;  // where the line being filled begins in `out`
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\n') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    const bool line_begun = out.size() > line_start;
    if (line_begun && out.size() - line_start + 1 + word.size() <= width) {
      out += ' ';
    } else {
      if (line_begun) out += '\n';
      line_start = out.size();
      out += line_start == 0 ? first : rest;
    }
    out += word;
  }
  if (!out.empty()) out += '\n';
  return out;
}

#endif  // DO_ZOZE_TEXT_WORD_WRAP_H_
