#include "tool/preview_invalid_lines.h"

#include <cstring>
#include <vector>

namespace {

// Each kept line: its number (8 bytes), its length (1 byte), its text, one
// after the other in chunks of 1 MiB, each reserved whole and never grown
// beyond, so that no growing copy doubles the memory on the way and a kept
// text stays where it is.
constexpr size_t kChunkSize = 1 << 20;
constexpr size_t kNumberSize = sizeof(uint64_t);
constexpr size_t kLongestText = 255;

std::vector<std::vector<uint8_t>> g_chunks;
uint64_t g_count = 0;
uint64_t g_first_unkept = 0;

}  // namespace

void TakeInvalidLine(uint64_t number, std::string_view text) {
  ++g_count;
  if (g_count > kShownInvalidLines) {
    if (g_first_unkept == 0) g_first_unkept = number;
    return;
  }
  const size_t len = text.size() < kLongestText ? text.size() : kLongestText;
  const size_t need = kNumberSize + 1 + len;
  if (g_chunks.empty() || kChunkSize - g_chunks.back().size() < need) {
    g_chunks.emplace_back();
    g_chunks.back().reserve(kChunkSize);
  }
  std::vector<uint8_t>& chunk = g_chunks.back();
  uint8_t head[kNumberSize + 1];
  std::memcpy(head, &number, kNumberSize);
  head[kNumberSize] = static_cast<uint8_t>(len);
  chunk.insert(chunk.end(), head, head + sizeof head);
  chunk.insert(chunk.end(), text.begin(), text.begin() + len);
}

uint64_t InvalidLineCount() { return g_count; }

uint64_t FirstUnkeptInvalidLine() { return g_first_unkept; }

bool NextKeptInvalidLine(KeptInvalidLineCursor& cursor,
                         KeptInvalidLine& line) {
  if (cursor.chunk < g_chunks.size() &&
      cursor.at == g_chunks[cursor.chunk].size()) {
    ++cursor.chunk;
    cursor.at = 0;
  }
  if (cursor.chunk >= g_chunks.size()) return false;
  const uint8_t* p = g_chunks[cursor.chunk].data() + cursor.at;
  std::memcpy(&line.number, p, kNumberSize);
  const size_t len = p[kNumberSize];
  line.text = std::string_view(
      reinterpret_cast<const char*>(p + kNumberSize + 1), len);
  cursor.at += kNumberSize + 1 + len;
  return true;
}
