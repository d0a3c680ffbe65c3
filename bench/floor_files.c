#include "bench/floor_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

void FloorFail(const char* what) {
  fprintf(stderr, "floor: %s failed (%s)\n", what, strerror(errno));
  exit(1);
}

static int OpenChecked(const char* path, int flags, int regular) {
  int fd = open(path, flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
      (regular && !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

/* The home as the tool uses it: KAVOLIN with a separator behind it. */
static void InHome(char* out, size_t room, const char* name) {
  const char* home = getenv("KAVOLIN");
  if (!home || !*home) {
    snprintf(out, room, "%s", name);
    return;
  }
  size_t n = strlen(home);
  snprintf(out, room, "%s%s%s", home,
           home[n - 1] == '/' || home[n - 1] == '\\' ? "" : "/", name);
}

void FloorOpen(struct FloorFiles* f, int argc, char** argv) {
  char path[4096];
  InHome(path, sizeof path, "AREAFILE.KVX");
  f->index = OpenChecked(path, O_RDWR, 1);
  if (f->index < 0) FloorFail("open AREAFILE.KVX");
  InHome(path, sizeof path, "AREAFILE.KV");
  f->records = OpenChecked(path, O_RDWR, 1);
  if (f->records < 0) FloorFail("open AREAFILE.KV");
  const char* list = argc > 1 ? argv[1] : "FILEBONE.NA";
  f->list = OpenChecked(list, O_RDONLY, 0);
  if (f->list < 0) {
    InHome(path, sizeof path, list);
    f->list = OpenChecked(path, O_RDONLY, 0);
  }
  if (f->list < 0) FloorFail("open the list");

  memset(f->table, 0, sizeof f->table);
  size_t got = 0;
  while (got < sizeof f->table) {
    ssize_t r = read(f->index, f->table + got, sizeof f->table - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FloorFail("read AREAFILE.KVX");
    if (r == 0) break;
    got += (size_t)r;
  }
  close(f->index);
  f->index = -1;
  f->entries = (int)(got / kFloorEntryBytes);
}

const uint8_t* FloorEntryTag(const struct FloorFiles* f, int i, size_t* len) {
  const uint8_t* entry = f->table + (size_t)i * kFloorEntryBytes;
  *len = entry[0] <= 20 ? entry[0] : 20;
  return entry + 1;
}

static int64_t EntryOffset(const struct FloorFiles* f, int i) {
  const uint8_t* b = f->table + (size_t)i * kFloorEntryBytes + 21;
  uint32_t raw = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                 (uint32_t)b[3] << 24;
  return (int32_t)raw;
}

/* The file-size limit, read once, as the tool reads it. */
static off_t SizeLimit(void) {
  struct rlimit rl;
  if (getrlimit(RLIMIT_FSIZE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
    return (off_t)INT64_MAX;
  return (off_t)rl.rlim_cur;
}

void FloorRecordPass(struct FloorFiles* f,
                     const struct FloorDescription* const* found) {
  uint8_t record[kFloorRecordBytes];
  int written = 0;
  const off_t limit = SizeLimit();
  for (int i = 0; i < f->entries; ++i) {
    const off_t at = (off_t)EntryOffset(f, i);
    if (at < 0) {
      errno = EINVAL;
      FloorFail("seek AREAFILE.KV");
    }
    if (pread(f->records, record, sizeof record, at) != (ssize_t)sizeof record)
      FloorFail("read AREAFILE.KV");
    const struct FloorDescription* d = found[i];
    if (!d) continue;
    record[kFloorDescriptionAt] = (uint8_t)d->len;
    memcpy(record + kFloorDescriptionAt + 1, d->text, d->len);
    /* A record is written only where the file still holds it whole. */
    const off_t size = lseek(f->records, 0, SEEK_END);
    if (size < 0 || at + kFloorRecordBytes > size ||
        at + kFloorRecordBytes > limit)
      FloorFail("size check of AREAFILE.KV");
    if (pwrite(f->records, record, sizeof record, at) != (ssize_t)sizeof record)
      FloorFail("write AREAFILE.KV");
    written = 1;
  }
  if (written && fdatasync(f->records) != 0) FloorFail("flush AREAFILE.KV");
  if (close(f->records) != 0) FloorFail("close AREAFILE.KV");
  f->records = -1;
}
