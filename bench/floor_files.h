/* The benchmark floors' file work, the same as do_zoze's without its
 * console: the two area files and the list opened as the tool opens them,
 * the index loaded in one read, every entry's record read, the found ones
 * rewritten in place where the file still holds them whole (its size is
 * looked at before each write, as the tool does), and AREAFILE.KV flushed
 * when anything was written.
 *
 * A floor is the least a program can do for the tool's job, so it is kept
 * to system calls and plain C: no C++ runtime to load, no console, records
 * read and written at their offsets in one call each. A failure ends the
 * floor with a status that is not 0 and a line on standard error; the
 * bench then stops. */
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
  /* Set before FloorOpen: 1 for the contract floors, which do every check
   * the tool makes around its file work (below), 0 for the least work. */
  int contract;
  int index;   /* AREAFILE.KVX, closed once loaded */
  int records; /* AREAFILE.KV */
  /* The contract floors': what AREAFILE.KV's name must still lead to. */
  char records_path[4096];
  dev_t records_dev;
  ino_t records_ino;
  int list;    /* the area list */
  uint8_t table[kFloorIndexBytes];
  int entries; /* whole entries loaded */
};

/* Opens $KAVOLIN/AREAFILE.KVX and AREAFILE.KV for reading and writing, and
 * the list (argv[1], else FILEBONE.NA, each tried as named and then in the
 * home), then loads the index in one read and closes its file.
 *
 * With `contract`, it first makes the tool's start-up checks (SIGPIPE and
 * SIGXFSZ ignored, the set-ID refusal) and shows the banner and the home;
 * each open then also makes the tool's checks (an area file opened
 * without blocking and set back to blocking, the write bits of one to be
 * written, a link met as root), and the memory left is looked at before
 * the index is loaded. */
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
 * of the text, nothing behind them) and the record back at its offset.
 * Flushes AREAFILE.KV when any record was written, then closes it. The
 * console (floor_console.h) shows what the tool shows: each tag, each
 * found description, the blank progress line, the summary. */
void FloorRecordPass(struct FloorFiles* f,
                     const struct FloorDescription* const* found);

/* Ends the floor: `what` failed. */
void FloorFail(const char* what);

#endif /* DO_ZOZE_BENCH_FLOOR_FILES_H_ */
