/*
 * Moves area data between the two files and memory. LoadAreaIndex fills IndexTable, which must
 * already point to kIndexTableSize bytes; IndexEntry decodes one entry, whose Offset then steers
 * the record's read and write. ReadAreaRecord leaves the record both decoded in RecordBuffer and
 * raw in g_record_as_read, so WriteAreaRecord must follow a read of the same entry.
 */
#include "tool/area_files.h"

#include <cstring>

#include "platform/block_file.h"
#include "tool/run_state.h"

uint8_t* IndexTable = nullptr;
uint16_t EntryCount = 0;
AreaRecord RecordBuffer;

namespace {

// The bytes of the record read last, as the file held them.
uint8_t g_record_as_read[kAreaRecordSize];

}  // namespace

void DecodeAreaRecord(AreaRecord& r, const uint8_t* bytes) {
  std::memcpy(r.Lead, bytes, sizeof r.Lead);
  // The field takes 51 bytes, a length byte and 50 characters, so Rest starts at 24 + 51 = 75.
  LoadField(r.Description, bytes + 24);
  std::memcpy(r.Rest, bytes + 75, sizeof r.Rest);
}

void EncodeAreaRecord(const AreaRecord& r, uint8_t* bytes) {
  std::memcpy(bytes, r.Lead, sizeof r.Lead);
  StoreField(r.Description, bytes + 24);
  std::memcpy(bytes + 75, r.Rest, sizeof r.Rest);
}

void LoadAreaIndex() {
  size_t got = BlockReadUpTo(AreaIndexFile, 0, IndexTable, kIndexTableSize);
  // Only what the read left is cleared: the rest it has just written.
  std::memset(IndexTable + got, 0, kIndexTableSize - got);
  BlockClose(AreaIndexFile);
  // The division drops a partial last entry: 60 bytes give 2 entries. The most possible is 2000.
  EntryCount = static_cast<uint16_t>(got / kIndexEntrySize);
}

AreaIndexEntry IndexEntry(uint16_t i) {
  // Entries count from 1, so entry 3 starts at byte 52; an i of 0 would point before the table.
  const uint8_t* bytes = IndexTable + (i - 1) * kIndexEntrySize;
  AreaIndexEntry e;
  LoadField(e.Tag, bytes);
  const uint32_t raw = static_cast<uint32_t>(bytes[21]) |
                       static_cast<uint32_t>(bytes[22]) << 8 |
                       static_cast<uint32_t>(bytes[23]) << 16 |
                       static_cast<uint32_t>(bytes[24]) << 24;
  e.Offset = static_cast<int32_t>(raw);
  return e;
}

void ReadAreaRecordBytes(const AreaIndexEntry& entry,
                         uint8_t (&bytes)[kAreaRecordSize]) {
  BlockReadAt(AreaRecordFile, entry.Offset, bytes, sizeof bytes);
}

void ReadAreaRecord(const AreaIndexEntry& entry) {
  ReadAreaRecordBytes(entry, g_record_as_read);
  DecodeAreaRecord(RecordBuffer, g_record_as_read);
}

void WriteAreaRecord(const AreaIndexEntry& entry) {
  uint8_t bytes[kAreaRecordSize];
  EncodeAreaRecord(RecordBuffer, bytes);
  BlockWriteRecordAt(AreaRecordFile, entry.Offset, bytes, g_record_as_read,
                     sizeof bytes);
}

void EndAreaRecordWrites(bool written) {
  BlockEndWrites(AreaRecordFile, written);
}
