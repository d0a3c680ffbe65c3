// The list's invalid lines as the preview's report shows them: the first
// kShownInvalidLines kept whole, and of the rest only how many there were
// and the line the first of them was on. A kept line takes nine bytes beyond
// its text, so the memory they take has a bound however long the list is:
// at most some 17 MB, for lines of 255 bytes.
#ifndef DO_ZOZE_TOOL_PREVIEW_INVALID_LINES_H_
#define DO_ZOZE_TOOL_PREVIEW_INVALID_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr uint64_t kShownInvalidLines = 65535;

// Takes the next invalid line (at most 255 bytes); its number is above the
// one taken before it.
void TakeInvalidLine(uint64_t number, std::string_view text);

// How many lines were taken, kept or not.
uint64_t InvalidLineCount();
// The number of the first line that was not kept; 0 when every one was.
uint64_t FirstUnkeptInvalidLine();

struct KeptInvalidLine {
  uint64_t number;
  std::string_view text;  // into the store, which is never freed
};
// Walks the kept lines in the order they were taken.
struct KeptInvalidLineCursor {
  size_t chunk = 0, at = 0;
};
// The kept line at `cursor`, which then moves on; false behind the last.
bool NextKeptInvalidLine(KeptInvalidLineCursor& cursor,
                         KeptInvalidLine& line);

#endif  // DO_ZOZE_TOOL_PREVIEW_INVALID_LINES_H_
