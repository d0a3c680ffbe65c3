/* The floors' file work, the same as do_zoze's: its start-up checks, the
 * two area files and the list opened as the tool opens them, the index
 * locked and loaded in one read, every entry's record read, the found ones
 * rewritten in place where the file still holds them whole, and
 * AREAFILE.KV flushed when anything was written.
 *
 * A floor is the least a program can do for the tool's job, so it is kept
 * to system calls and plain C: no C++ runtime to load, records read and
 * written at their offsets in one call each. A failure ends the floor with
 * a status that is not 0 and a line on standard error; the bench then
 * stops. */
#ifndef DO_ZOZE_BENCH_FLOOR_FILES_H_
#define DO_ZOZE_BENCH_FLOOR_FILES_H_

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

enum {
  kFloorIndexBytes = 52000, /* 2,000 entries */
  kFloorEntryBytes = 26,
  kFloorEntries = kFloorIndexBytes / kFloorEntryBytes,
  kFloorRecordBytes = 724,
  kFloorDescriptionAt = 24, /* its length byte; at most 50 bytes behind */
  kFloorDescriptionMax = 50
};

struct FloorFiles {
  int index;      /* AREAFILE.KVX, closed once loaded */
  int index_lock; /* its duplicate, which holds the lock to the end */
  int records;    /* AREAFILE.KV */
  /* What AREAFILE.KV's name must still lead to. */
  char records_path[4096];
  dev_t records_dev;
  ino_t records_ino;
  int64_t size_limit; /* the file-size limit, read once */
  int list;           /* the area list */
  uint8_t table[kFloorIndexBytes];
  int entries; /* whole entries loaded */
};

/* The tool's start-up, up to the list's first line: standard descriptors
 * looked at, SIGPIPE and SIGXFSZ ignored, the console started, the set-ID
 * refusal, the banner and the home shown, the file-size limit read; then
 * $KAVOLIN/AREAFILE.KVX opened for reading and writing and locked,
 * AREAFILE.KV opened so and leased, and the list (argv[1], else
 * FILEBONE.NA, each tried as named and then in the home) opened, each with
 * the tool's checks of what it opens (as root, a walk that meets no link,
 * and the rule for names in directories others can write applied before
 * the open), AREAFILE.KV refused where it is the index itself, and the
 * list read through AREAFILE.KV's descriptor where it is that file; the
 * memory left looked at, the index loaded in one read and its file
 * closed, and the list's status line shown. */
void FloorOpen(struct FloorFiles* f, int argc, char** argv);

/* Entry i's (from 0) tag bytes as the tool compares them: a length byte
 * above 20 reads as 20. */
const uint8_t* FloorEntryTag(const struct FloorFiles* f, int i, size_t* len);

/* A description for the record pass: `len` bytes at `text`, at most 50,
 * go into the record; `shown` bytes (the list item's, at most 59) are what
 * the tool shows. */
struct FloorDescription {
  const uint8_t* text;
  size_t len;
  size_t shown;
};

/* Reads every entry's record in index order; where `found[i]` is not null,
 * writes its description into the record (the length byte and the bytes
 * of the text, nothing behind them) and the record back at its offset,
 * where the file still holds it whole and the limit lets it end, and puts
 * back a record the system stores only part of. Then the lease and the
 * name looked at, AREAFILE.KV flushed when any record was written, and
 * closed. The console shows what the tool shows: each tag, each found
 * description, the blank progress line, the summary. */
void FloorRecordPass(struct FloorFiles* f,
                     const struct FloorDescription* const* found);

/* Ends the floor: `what` failed. */
void FloorFail(const char* what);

#endif /* DO_ZOZE_BENCH_FLOOR_FILES_H_ */
