#define _GNU_SOURCE /* F_SETLEASE, F_SETSIG */
#include "bench/floor_files.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/floor_console.h"

void FloorFail(const char* what) {
  fprintf(stderr, "floor: %s failed (%s)\n", what, strerror(errno));
  exit(1);
}

/* As root, a link that another user owns may lead only to that user's
 * file: looked at before the open, and the file opened is then the one
 * the name leads to. 1 where the tool refuses. */
static int RootLinkRefused(const char* path) {
  if (geteuid() != 0) return 0;
  struct stat link, target;
  if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid == 0)
    return 0;
  return stat(path, &target) == 0 && target.st_uid != link.st_uid;
}

static int RootLinkOpenedRefused(const char* path, int fd) {
  if (geteuid() != 0) return 0;
  struct stat opened, link;
  if (fstat(fd, &opened) != 0 || lstat(path, &link) != 0) return 1;
  if (S_ISLNK(link.st_mode))
    return link.st_uid != 0 && link.st_uid != opened.st_uid;
  return link.st_dev != opened.st_dev || link.st_ino != opened.st_ino;
}

enum { kAnyReadable, kRegular, kWritableRegular };

/* The descriptor, or -1. The contract floors open an area file without
 * blocking (a FIFO is then refused by its kind, not waited on) and set it
 * back to blocking, as the tool does. */
static int OpenChecked(const struct FloorFiles* f, const char* path, int flags,
                       int kind) {
  const int nonblock = f->contract && kind != kAnyReadable;
  if (f->contract && RootLinkRefused(path)) return -1;
  int fd = open(path, flags | O_CLOEXEC | O_NOCTTY | (nonblock ? O_NONBLOCK : 0));
  if (fd < 0) return -1;
  if (f->contract && RootLinkOpenedRefused(path, fd)) {
    close(fd);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
      (kind != kAnyReadable && !S_ISREG(st.st_mode)) ||
      (f->contract && kind == kWritableRegular && (st.st_mode & 0222) == 0)) {
    close(fd);
    return -1;
  }
  if (nonblock) {
    const int fl = fcntl(fd, F_GETFL);
    if (fl == -1 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

/* The tool's start-up: standard descriptors looked at, SIGPIPE and SIGXFSZ
 * ignored (a failed write then shows as an error), no set-ID run. */
static void ContractStart(void) {
  for (int fd = 0; fd <= 2; ++fd) (void)fcntl(fd, F_GETFD);
  struct sigaction ignore;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, NULL);
  sigaction(SIGXFSZ, &ignore, NULL);
  FloorConsoleStart(1);
  if (getuid() != geteuid() || getgid() != getegid()) {
    errno = EPERM;
    FloorFail("a set-ID run");
  }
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

/* The banner, and the home as the tool shows it: KAVOLIN with a closing
 * backslash. */
static void ShowBanner(void) {
  FloorSay("\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA file."
           "\r\nWrites the area list's descriptions into the file areas of "
           "AREAFILE.KV.\n\r\r\n");
  const char* home = getenv("KAVOLIN");
  if (!home || !*home) return;
  const size_t n = strlen(home);
  FloorSay("Using ");
  FloorSayFileText((const uint8_t*)home, n);
  FloorSay(home[n - 1] == '\\' ? "\n\r\r\n" : "\\\n\r\r\n");
}

static void OnLeaseBreak(int sig) { (void)sig; }

void FloorOpen(struct FloorFiles* f, int argc, char** argv) {
  if (f->contract) {
    ContractStart();
    ShowBanner();
    FloorShow();
  }
  char path[4096];
  InHome(path, sizeof path, "AREAFILE.KVX");
  f->index = OpenChecked(f, path, O_RDWR, kWritableRegular);
  if (f->index < 0) FloorFail("open AREAFILE.KVX");
  InHome(path, sizeof path, "AREAFILE.KV");
  f->records = OpenChecked(f, path, O_RDWR, kWritableRegular);
  if (f->records < 0) FloorFail("open AREAFILE.KV");
  if (f->contract) {
    /* The file the tool's alone: a write lease, told by a signal it
     * handles; a file open elsewhere is refused, no lease to be had is
     * no lease. */
    signal(SIGIO, OnLeaseBreak);
    if (fcntl(f->records, F_SETSIG, SIGIO) != 0) FloorFail("F_SETSIG");
    if (fcntl(f->records, F_SETLEASE, F_WRLCK) != 0 &&
        (errno == EAGAIN || errno == EBUSY))
      FloorFail("AREAFILE.KV is open in another program");
    struct stat st;
    if (fstat(f->records, &st) != 0) FloorFail("fstat AREAFILE.KV");
    f->records_dev = st.st_dev;
    f->records_ino = st.st_ino;
    snprintf(f->records_path, sizeof f->records_path, "%s", path);
  }
  const char* list = argc > 1 ? argv[1] : "FILEBONE.NA";
  f->list = OpenChecked(f, list, O_RDONLY, kAnyReadable);
  if (f->list < 0) {
    InHome(path, sizeof path, list);
    f->list = OpenChecked(f, path, O_RDONLY, kAnyReadable);
  }
  if (f->list < 0) FloorFail("open the list");
  if (f->contract) {
    /* The memory left for the index, as the tool asks before it takes it. */
    struct rlimit rl;
    if (getrlimit(RLIMIT_AS, &rl) != 0) FloorFail("getrlimit");
  }

  /* What the read leaves of the table is cleared behind it. */
  size_t got = 0;
  while (got < sizeof f->table) {
    ssize_t r = read(f->index, f->table + got, sizeof f->table - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FloorFail("read AREAFILE.KVX");
    if (r == 0) break;
    got += (size_t)r;
  }
  memset(f->table + got, 0, sizeof f->table - got);
  close(f->index);
  f->index = -1;
  f->entries = (int)(got / kFloorEntryBytes);
  if (f->contract) {
    if (argc > 1) {
      FloorSay("\xE2\x96\xA0 Reading ");
      uint8_t name[255];
      size_t n = strlen(argv[1]);
      if (n > sizeof name) n = sizeof name;
      for (size_t i = 0; i < n; ++i) {
        const uint8_t c = (uint8_t)argv[1][i];
        name[i] = c >= 'a' && c <= 'z' ? (uint8_t)(c - ('a' - 'A')) : c;
      }
      FloorSayFileText(name, n);
      FloorSay(" file\r\n");
    } else {
      FloorSay("\xE2\x96\xA0 Reading FILEBONE.NA file\r\n");
    }
    FloorShow();
  }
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

/* The progress line blanked: CR, 79 spaces, CR. */
static const char kBlankLine[] =
    "\r                                                                      "
    "         \r";

static void ShowTag(const struct FloorFiles* f, int i) {
  size_t len;
  const uint8_t* tag = FloorEntryTag(f, i, &len);
  FloorSayFileText(tag, len);
}

void FloorRecordPass(struct FloorFiles* f,
                     const struct FloorDescription* const* found) {
  uint8_t record[kFloorRecordBytes];
  unsigned written = 0;
  off_t limit = -1;
  FloorSay("\r\xE2\x96\xA0 Updating area descriptions\r\n");
  if (f->entries > 0) ShowTag(f, 0);
  for (int i = 0; i < f->entries; ++i) {
    const off_t at = (off_t)EntryOffset(f, i);
    if (at < 0) {
      errno = EINVAL;
      FloorFail("seek AREAFILE.KV");
    }
    FloorShow();
    if (pread(f->records, record, sizeof record, at) != (ssize_t)sizeof record)
      FloorFail("read AREAFILE.KV");
    const struct FloorDescription* d = found[i];
    if (d) {
      FloorSay(" -> ");
      FloorSayFileText(d->text, d->shown);
      FloorShow();
      record[kFloorDescriptionAt] = (uint8_t)d->len;
      memcpy(record + kFloorDescriptionAt + 1, d->text, d->len);
      /* A record is written only where the file still holds it whole. */
      const off_t size = lseek(f->records, 0, SEEK_END);
      if (limit < 0) limit = SizeLimit();
      if (size < 0 || at + kFloorRecordBytes > size ||
          at + kFloorRecordBytes > limit)
        FloorFail("size check of AREAFILE.KV");
      if (pwrite(f->records, record, sizeof record, at) !=
          (ssize_t)sizeof record)
        FloorFail("write AREAFILE.KV");
      ++written;
    }
    FloorSay(kBlankLine);
    if (i + 1 < f->entries) ShowTag(f, i + 1);
  }
  if (f->contract) {
    /* The name still leads to the file written. */
    struct stat st;
    if (stat(f->records_path, &st) != 0 || st.st_dev != f->records_dev ||
        st.st_ino != f->records_ino)
      FloorFail("AREAFILE.KV replaced");
  }
  if (written) {
    FloorShow();
    if (fdatasync(f->records) != 0) FloorFail("flush AREAFILE.KV");
  }
  FloorSay("\xE2\x96\xA0 ");
  FloorSayNumber(written);
  FloorSay(" FILEBONE areas found and changed\r\n");
  FloorShow();
  if (close(f->records) != 0) FloorFail("close AREAFILE.KV");
  f->records = -1;
}
