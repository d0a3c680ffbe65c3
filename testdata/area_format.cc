/*
 * Builds index entries, records and list lines as byte strings and writes such strings to disk.
 * The field writers overwrite bytes inside a string that already has its full size, so an entry or
 * record never changes length and later fields keep their places.
 */
#include "testdata/area_format.h"

#include <cstdio>

void PutU16(std::string& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  // Low byte first: 0x1234 is stored as 34h 12h.
  bytes[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(std::string& bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutShortString(std::string& bytes, size_t at, size_t capacity,
                    const std::string& text) {
  size_t n = text.size() < capacity ? text.size() : capacity;
  bytes[at] = static_cast<char>(n);
  // Takes out n bytes and puts in n, so what follows the field does not shift.
  bytes.replace(at + 1, n, text, 0, n);
}

std::string IndexEntryBytes(const std::string& tag, int32_t offset,
                            int length_byte, uint8_t spare) {
  std::string e(kIndexEntryBytes, '\0');
  // The length byte may say more than the 20 characters the entry holds, for
  // entries outside the format.
  e[0] = static_cast<char>(length_byte >= 0 ? static_cast<size_t>(length_byte)
                                            : tag.size());
  // The count taken out must equal the count put in, which the string clips to the tag's length;
  // otherwise the offset at 21 would move.
  e.replace(1, tag.size() < kTagMax ? tag.size() : kTagMax, tag, 0, kTagMax);
  PutU32(e, 21, static_cast<uint32_t>(offset));
  e[25] = static_cast<char>(spare);
  return e;
}

std::string RecordBytes(const std::string& description, uint8_t filler) {
  return WithDescription(std::string(kRecordBytes, static_cast<char>(filler)),
                         description);
}

std::string WithDescription(std::string record, const std::string& text) {
  PutShortString(record, kDescriptionAt, kDescriptionMax, text);
  return record;
}

std::string ListLine(const std::string& tag, const std::string& description) {
  return "Area " + tag + " 0 ! " + description + "\r\n";
}

bool SaveFileBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the test so that it happens after a failed write too, and because
  // buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}
