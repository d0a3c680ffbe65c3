/*
 * Packs invalid lines into byte chunks and walks them back. TakeInvalidLine appends number, length
 * and text as one record, and NextKeptInvalidLine depends on exactly that layout and on no record
 * being split over two chunks.
 */
#include "tool/preview_invalid_lines.h"

#include <cstring>

namespace {

constexpr size_t kChunkSize = 1 << 20;
constexpr size_t kNumberSize = sizeof(uint64_t);
constexpr size_t kLongestText = 255;

}  // namespace

void TakeInvalidLine(InvalidLines& lines, uint64_t number,
                     std::string_view text) {
  ++lines.count;
  if (lines.count > kShownInvalidLines) {
    if (lines.first_unkept == 0) lines.first_unkept = number;
    return;
  }
  const size_t len = text.size() < kLongestText ? text.size() : kLongestText;
  const size_t need = kNumberSize + 1 + len;
  if (lines.chunks.empty() ||
      kChunkSize - lines.chunks.back().size() < need) {
    lines.chunks.emplace_back();
    lines.chunks.back().reserve(kChunkSize);
  }
  std::vector<uint8_t>& chunk = lines.chunks.back();
  uint8_t head[kNumberSize + 1];
  std::memcpy(head, &number, kNumberSize);
  // The cut to kLongestText makes the length fit this one byte.
  head[kNumberSize] = static_cast<uint8_t>(len);
  chunk.insert(chunk.end(), head, head + sizeof head);
  chunk.insert(chunk.end(), text.begin(), text.begin() + len);
}

bool NextKeptInvalidLine(const InvalidLines& lines,
                         KeptInvalidLineCursor& cursor, KeptInvalidLine& line) {
  // A chunk ends at its size, not at kChunkSize: up to 263 bytes stay unused when the next record,
  // 264 bytes at most, did not fit.
  if (cursor.chunk < lines.chunks.size() &&
      cursor.at == lines.chunks[cursor.chunk].size()) {
    ++cursor.chunk;
    cursor.at = 0;
  }
  if (cursor.chunk >= lines.chunks.size()) return false;
  const uint8_t* p = lines.chunks[cursor.chunk].data() + cursor.at;
  // Records follow one another without padding, so the number may lie unaligned and is copied out.
  std::memcpy(&line.number, p, kNumberSize);
  const size_t len = p[kNumberSize];
  line.text = std::string_view(
      reinterpret_cast<const char*>(p + kNumberSize + 1), len);
  cursor.at += kNumberSize + 1 + len;
  return true;
}
