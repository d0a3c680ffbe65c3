// The word and string functions on any string and any arguments, each
// checked against a slow reading of its rule that splits the string into
// words by hand, and against the identities that tie them together.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/reference_words.h"
#include "text/short_string.h"
#include "text/word_spans.h"
#include "text/words.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

void Expect(bool ok, const char* what) {
  if (!ok) Fail(what);
}

std::string Text(const Str255& s) { return std::string(s.view()); }

// The n-th word of what is left of s from position start on, standing
// alone: a scan that starts inside a word counts the rest of it.
size_t SlowWordStart(size_t start, size_t n, const std::string& s) {
  if (start == 0 || start > s.size() || n == 0) return 0;
  auto words = Words(s.substr(start - 1));
  return n <= words.size() ? start + words[n - 1].first : 0;
}

// Words start to start + count - 1 as they stand; the trailing spaces of s
// stay only when the run reaches its last word.
std::string SlowExtract(size_t start, size_t count, const std::string& s) {
  auto words = Words(s);
  if (start == 0 || start > words.size() || count == 0) return "";
  size_t b = words[start - 1].first;
  size_t last = start + count - 1;
  if (last >= words.size()) return s.substr(b);
  return s.substr(b, words[last - 1].second - b);
}

std::string SlowUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string SlowStrip(uint8_t mode, char ch, std::string s) {
  char m = SlowUpper(std::string(1, static_cast<char>(mode)))[0];
  if (m == 'L' || m == 'B')
    while (!s.empty() && s.front() == ch) s.erase(0, 1);
  if (m == 'R' || m == 'B')
    while (!s.empty() && s.back() == ch) s.pop_back();
  if (m == 'A') {
    std::string kept;
    for (char c : s)
      if (c != ch) kept += c;
    s = kept;
  }
  return s;
}

}  // namespace

// Input: start, count, mode, character, then the string (its first 255
// bytes; anything behind them is a second string for joining).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t start = data[0];
  const uint8_t count = data[1];
  const uint8_t mode = data[2];
  const uint8_t ch = data[3];
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::string text = rest.substr(0, 255);
  const std::string other = rest.size() > 255 ? rest.substr(255) : "";
  const Str255 s(text);
  const size_t len = text.size();
  const auto words = Words(text);

  Expect(Text(LeftPart(count, s)) == text.substr(0, count), "LeftPart");
  Expect(Text(RightPart(count, s)) ==
             text.substr(len - (count < len ? count : len)),
         "RightPart");
  for (size_t k = 0; k <= len; k += 1 + len / 8)
    Expect(Text(LeftPart(static_cast<uint8_t>(k), s)) +
                   Text(RightPart(static_cast<uint8_t>(len - k), s)) ==
               text,
           "LeftPart + RightPart");

  Expect(Text(StrUpper(s)) == SlowUpper(text), "StrUpper");
  Expect(WordCount(s) == words.size(), "WordCount");
  Expect(WordStart(start, count, s) == SlowWordStart(start, count, text),
         "WordStart");
  for (size_t n = 1; n <= words.size() + 1; ++n)
    Expect(WordStart(1, static_cast<uint8_t>(n), s) ==
               (n <= words.size() ? words[n - 1].first + 1 : 0),
           "WordStart from 1");

  // The in-place scan, asked for 1 to 6 words, and each found word's end.
  for (size_t most = 1; most <= kMostWordSpans; ++most) {
    const WordStarts w = ScanWordStarts(s, static_cast<int>(most));
    const size_t found = static_cast<size_t>(w.count);
    Expect(found == (words.size() < most ? words.size() : most),
           "ScanWordStarts count");
    for (size_t k = 0; k < found; ++k) {
      Expect(static_cast<size_t>(w.start[k]) == words[k].first,
             "ScanWordStarts");
      Expect(static_cast<size_t>(WordEnd(s, w.start[k])) == words[k].second,
             "WordEnd");
      if (k + 1 < found)
        Expect(static_cast<size_t>(WordEndBefore(s.data, w, static_cast<int>(k))) ==
                   words[k].second,
               "WordEndBefore");
    }
  }

  const std::string extracted = Text(ExtractWords(start, count, s));
  Expect(extracted == SlowExtract(start, count, text), "ExtractWords");
  Expect(extracted.empty() || extracted[0] != ' ', "ExtractWords lead");
  if (start >= 1 && start <= words.size() && count >= 1) {
    size_t left = words.size() - start + 1;
    Expect(Words(extracted).size() == (count < left ? count : left),
           "ExtractWords word count");
  }
  if (!words.empty())
    Expect(Text(ExtractWords(1, static_cast<uint8_t>(words.size()), s)) ==
               SlowStrip('L', ' ', text),
           "all words are the string without its leading spaces");

  const std::string repeated = Text(RepeatChar(count, ch));
  Expect(repeated == std::string(count, static_cast<char>(ch)), "RepeatChar");

  const std::string stripped = Text(StripChar(mode, ch, s));
  Expect(stripped == SlowStrip(mode, static_cast<char>(ch), text),
         "StripChar");
  Expect(Text(StripChar('A', ch, s)).find(static_cast<char>(ch)) ==
             std::string::npos,
         "StripChar A");

  const std::string joined = Text(Join(text, other));
  Expect(joined == (text + other).substr(0, 255), "Join");
  return 0;
}
