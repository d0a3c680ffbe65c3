// Writers of the files the tool reads, byte by byte, for the tests, the demo
// home's generator and the benchmark: AREAFILE.KVX entries, AREAFILE.KV
// records, area list lines, and a file's bytes on disk. Written from the
// formats themselves, not from the tool's code, so that a fault in the tool's
// idea of a format shows up against them.
#ifndef DO_ZOZE_TESTDATA_AREA_FORMAT_H_
#define DO_ZOZE_TESTDATA_AREA_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kIndexEntryBytes = 26;  // an AREAFILE.KVX entry
constexpr size_t kTagMax = 20;           // a tag's characters
constexpr size_t kRecordBytes = 724;     // an AREAFILE.KV record
constexpr size_t kDescriptionAt = 24;    // its length byte, the text behind
constexpr size_t kDescriptionMax = 50;   // its characters

// The formats' field types, written into `bytes` at `at` (which must hold
// them): little-endian numbers, and a length byte followed by at most
// `capacity` bytes of `text` (the bytes behind the text are left alone).
void PutU16(std::string& bytes, size_t at, uint16_t v);
void PutU32(std::string& bytes, size_t at, uint32_t v);
void PutShortString(std::string& bytes, size_t at, size_t capacity,
                    const std::string& text);

// One 26-byte index entry: the tag's length byte (`length_byte` when given,
// else the tag's own length), its first 20 bytes, zero fill to byte 20, the
// offset little-endian at 21-24, and `spare` in byte 25.
std::string IndexEntryBytes(const std::string& tag, int32_t offset,
                            int length_byte = -1, uint8_t spare = 0);

// One 724-byte record whose description field holds `description` (length
// byte and at most 50 characters), every other byte `filler`.
std::string RecordBytes(const std::string& description, uint8_t filler);

// `record` with its description set to `text`: byte 24 the new length (at
// most 50), the new characters from byte 25, all else as it was.
std::string WithDescription(std::string record, const std::string& text);

// One area line of a list: "Area", the tag, "0", "!", the description,
// CR LF.
std::string ListLine(const std::string& tag, const std::string& description);

// Writes `bytes` as the whole of the file at `path`, creating or emptying it
// first. False when any part of that fails.
bool SaveFileBytes(const std::string& path, const std::string& bytes);

#endif  // DO_ZOZE_TESTDATA_AREA_FORMAT_H_
