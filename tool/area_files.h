// The manager's two area files.
//
// AREAFILE.KVX, the area index, is a flat array of 26-byte entries with no
// header; AREAFILE.KV holds a 724-byte record for each area at the byte
// position its entry names. The tool never creates, extends, truncates or
// reorders either file, and never writes the index. AreaRecord's fields are
// the record's bytes in the file's order, with nothing between them, so
// do_zoze reads a record straight into RecordBuffer and writes it back from
// there, its description patched in place; the preview copies records in
// and out of RecordBuffer whole (DecodeAreaRecord, EncodeAreaRecord).
#ifndef DO_ZOZE_TOOL_AREA_FILES_H_
#define DO_ZOZE_TOOL_AREA_FILES_H_

#include <cstddef>
#include <cstdint>

#include "text/short_string.h"

constexpr size_t kIndexEntrySize = 26;
constexpr size_t kIndexEntrySlots = 2000;
constexpr size_t kIndexTableSize = kIndexEntrySize * kIndexEntrySlots;  // 52,000
constexpr size_t kAreaRecordSize = 724;

// Byte 25 is not the tool's, and is never read.
struct AreaIndexEntry {
  ShortString<20> Tag;  // bytes 0-20; a length byte above 20 reads as 20
  int32_t Offset;       // bytes 21-24, little-endian: the record's position
};

struct AreaRecord {
  uint8_t Lead[24];             // bytes 0-23, opaque
  ShortString<50> Description;  // bytes 24-74
  uint8_t Rest[649];            // bytes 75-723, opaque
};
static_assert(sizeof(AreaRecord) == kAreaRecordSize &&
                  offsetof(AreaRecord, Description) == 24 &&
                  offsetof(AreaRecord, Rest) == 75,
              "AreaRecord is the record's bytes");

void DecodeAreaRecord(AreaRecord& r, const uint8_t* bytes);
void EncodeAreaRecord(const AreaRecord& r, uint8_t* bytes);

// The loaded copy of the index (allocated by the program run), the number of
// whole entries in it, and the record read last.
extern uint8_t* IndexTable;
extern uint16_t EntryCount;
extern AreaRecord RecordBuffer;

// Zeroes IndexTable, loads up to its 52,000 bytes from AREAFILE.KVX in one
// read, closes that file and sets EntryCount to the whole entries read.
void LoadAreaIndex();

// Entry i, 1 to EntryCount, decoded from IndexTable. The pass decodes each
// entry once and hands it to the record's read and write.
AreaIndexEntry IndexEntry(uint16_t i);

// Reads the entry's 724-byte record from its Offset into RecordBuffer
// (error 100 when the file ends first), a description length above 50 read
// as 50, and keeps the description's bytes as read, which a part-written
// record is put back to.
void ReadAreaRecord(const AreaIndexEntry& entry);
// The same read, leaving the record's bytes as they stand in the file.
void ReadAreaRecordBytes(const AreaIndexEntry& entry,
                         uint8_t (&bytes)[kAreaRecordSize]);
// Writes RecordBuffer back at the entry's Offset, over the record that
// ReadAreaRecord read last from there: error 101 when the disk is full, and,
// with nothing written, when another program has asked for AREAFILE.KV,
// when the file no longer holds the whole record (another program has made
// it shorter) or the record's end lies beyond the file-size limit. A record
// written only in part is put back to its bytes as read.
void WriteAreaRecord(const AreaIndexEntry& entry);
// Ends the pass's writes to AREAFILE.KV, before its summary: error 101 when
// another program has asked for the file or renamed another over its name;
// then, when `written`, the flush, so the count never claims rewrites that
// a later write-back could still lose.
void EndAreaRecordWrites(bool written);

#endif  // DO_ZOZE_TOOL_AREA_FILES_H_
