#include "tool/area_files.h"

#include <cstddef>
#include <cstring>

#include "platform/block_file.h"
#include "tool/run_state.h"

uint8_t* IndexTable = nullptr;
uint16_t EntryCount = 0;
AreaRecord RecordBuffer;

namespace {

// The description field of the record read last, as the file held it: the
// rest of the record stays as read in RecordBuffer.
uint8_t g_description_as_read[sizeof(AreaRecord::Description)];

uint8_t* BytesOf(AreaRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

}  // namespace

void DecodeAreaRecord(AreaRecord& r, const uint8_t* bytes) {
  std::memcpy(BytesOf(r), bytes, kAreaRecordSize);
  CapStoredLength(r.Description);
}

void EncodeAreaRecord(const AreaRecord& r, uint8_t* bytes) {
  std::memcpy(bytes, &r, kAreaRecordSize);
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
  uint8_t* bytes = BytesOf(RecordBuffer);
  BlockReadAt(AreaRecordFile, entry.Offset, bytes, kAreaRecordSize);
  std::memcpy(g_description_as_read, bytes + offsetof(AreaRecord, Description),
              sizeof g_description_as_read);
  CapStoredLength(RecordBuffer.Description);
}

// The description field is all that the pass changes of a record.
void WriteAreaRecord(const AreaIndexEntry& entry) {
  BlockWriteRecordAt(AreaRecordFile, entry.Offset, BytesOf(RecordBuffer),
                     kAreaRecordSize,
                     {offsetof(AreaRecord, Description), g_description_as_read,
                      sizeof g_description_as_read});
}

void EndAreaRecordWrites(bool written) {
  BlockEndWrites(AreaRecordFile, written);
}
