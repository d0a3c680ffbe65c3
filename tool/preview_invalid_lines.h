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
#include <vector>

constexpr uint64_t kShownInvalidLines = 65535;

// Each kept line: its number (8 bytes), its length (1 byte), its text, one
// after the other in chunks of 1 MiB, each reserved whole and never grown
// beyond, so that no growing copy doubles the memory on the way and a kept
// text stays where it is.
struct InvalidLines {
  std::vector<std::vector<uint8_t>> chunks;
  uint64_t count = 0;         // lines taken, kept or not
  uint64_t first_unkept = 0;  // the number of the first line not kept; 0: none
};

// Takes the next invalid line (at most 255 bytes); its number is above the
// one taken before it.
void TakeInvalidLine(InvalidLines& lines, uint64_t number,
                     std::string_view text);

struct KeptInvalidLine {
  uint64_t number;
  std::string_view text;  // into the store, which keeps it to its end
};
// Walks the kept lines in the order they were taken.
struct KeptInvalidLineCursor {
  size_t chunk = 0, at = 0;
};
// The kept line at `cursor`, which then moves on; false behind the last.
bool NextKeptInvalidLine(const InvalidLines& lines,
                         KeptInvalidLineCursor& cursor, KeptInvalidLine& line);

#endif  // DO_ZOZE_TOOL_PREVIEW_INVALID_LINES_H_
