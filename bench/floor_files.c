#define _GNU_SOURCE /* F_SETLEASE, F_SETSIG */
#include "bench/floor_files.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "bench/floor_console.h"

void FloorFail(const char* what) {
  fprintf(stderr, "floor: %s failed (%s)\n", what, strerror(errno));
  exit(1);
}

/* Whether `uid` could open the file itself: owns it, or has `need` (4 for
 * reading, 6 for reading and writing) by its mode. Its groups are not
 * looked up: one that could only through its group counts as one that
 * could not. */
static int CouldOpen(uid_t uid, const struct stat* file, unsigned need) {
  return uid == file->st_uid || (file->st_mode & need) == need;
}

/* Root's rule for a name in a directory that other accounts can write:
 * each of them must have been able to open the file itself. */
static int WritersCouldOpen(const struct stat* dir, const struct stat* file,
                            unsigned need) {
  if (dir->st_uid != 0 && !CouldOpen(dir->st_uid, file, need)) return 0;
  if ((dir->st_mode & S_IWGRP) &&
      !(file->st_gid == dir->st_gid &&
        (file->st_mode & (need << 3)) == need << 3) &&
      (file->st_mode & need) != need)
    return 0;
  if ((dir->st_mode & S_IWOTH) && (file->st_mode & need) != need) return 0;
  return 1;
}

/* The directory at `path` reached one name at a time, following no link,
 * where the kernel (or a filter, or valgrind) has no openat2. */
static int WalkDirectory(char* path) {
  int fd = open(*path == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (char* name = strtok(path, "/"); fd >= 0 && name;
       name = strtok(NULL, "/")) {
    const int next =
        openat(fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  return fd;
}

/* As root, the directory is reached in one walk that follows no link (a
 * link on the way ends the floor: the bench's homes have none, and judging
 * one is the tool's work, not the floor's), and the name opened from it
 * without following one. */
static int OpenAsRoot(const char* path, int flags, struct stat* dir) {
  char dir_path[4096];
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  snprintf(dir_path, sizeof dir_path, "%.*s",
           slash ? (int)(slash == path ? 1 : slash - path) : 1,
           slash ? path : ".");
  struct open_how how;
  memset(&how, 0, sizeof how);
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  int dir_fd = (int)syscall(SYS_openat2, AT_FDCWD, dir_path, &how, sizeof how);
  if (dir_fd < 0 && (errno == ENOSYS || errno == EPERM))
    dir_fd = WalkDirectory(dir_path);
  if (dir_fd < 0) return -1;
  int fd = -1;
  if (fstat(dir_fd, dir) == 0) fd = openat(dir_fd, name, flags | O_NOFOLLOW);
  close(dir_fd);
  return fd;
}

enum { kAnyReadable, kWritableRegular };

/* The descriptor, or -1. An area file is opened without blocking (a FIFO
 * is then refused by its kind, not waited on) and set back to blocking, as
 * the tool does. */
static int OpenChecked(const char* path, int flags, int kind) {
  const int nonblock = kind != kAnyReadable;
  flags |= O_CLOEXEC | O_NOCTTY | (nonblock ? O_NONBLOCK : 0);
  const int root = geteuid() == 0;
  struct stat dir, st;
  const int fd = root ? OpenAsRoot(path, flags, &dir) : open(path, flags);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
      (kind != kAnyReadable && !S_ISREG(st.st_mode)) ||
      (kind == kWritableRegular && (st.st_mode & 0222) == 0) ||
      (root && !WritersCouldOpen(&dir, &st, kind == kAnyReadable ? 4 : 6))) {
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
static void Start(void) {
  for (int fd = 0; fd <= 2; ++fd) (void)fcntl(fd, F_GETFD);
  struct sigaction ignore;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, NULL);
  sigaction(SIGXFSZ, &ignore, NULL);
  FloorConsoleStart();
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
  FloorSayName((const uint8_t*)home, n);
  FloorSay(home[n - 1] == '\\' ? "\n\r\r\n" : "\\\n\r\r\n");
}

static volatile sig_atomic_t g_lease_lost = 0;
static void OnLeaseBreak(int sig) {
  (void)sig;
  g_lease_lost = 1;
}

static int64_t SizeLimit(void) {
  struct rlimit rl;
  if (getrlimit(RLIMIT_FSIZE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
    return INT64_MAX;
  return (int64_t)rl.rlim_cur;
}

void FloorOpen(struct FloorFiles* f, int argc, char** argv) {
  Start();
  ShowBanner();
  FloorShow();
  f->size_limit = SizeLimit();
  char path[4096];
  InHome(path, sizeof path, "AREAFILE.KVX");
  f->index = OpenChecked(path, O_RDWR, kWritableRegular);
  if (f->index < 0) FloorFail("open AREAFILE.KVX");
  /* The tool's own runs keep out of each other: the index locked before
   * AREAFILE.KV is opened, by a duplicate that outlives the index's
   * descriptor; a lock the file system cannot give is no lock. */
  f->index_lock = fcntl(f->index, F_DUPFD_CLOEXEC, 0);
  if (f->index_lock < 0) FloorFail("dup AREAFILE.KVX");
  if (flock(f->index_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    FloorFail("AREAFILE.KV is open in another program");
  InHome(path, sizeof path, "AREAFILE.KV");
  f->records = OpenChecked(path, O_RDWR, kWritableRegular);
  if (f->records < 0) FloorFail("open AREAFILE.KV");
  /* The file the tool's alone: a write lease, told by a signal it handles;
   * a file open elsewhere is refused, no lease to be had is no lease. */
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
  const char* list = argc > 1 ? argv[1] : "FILEBONE.NA";
  f->list = OpenChecked(list, O_RDONLY, kAnyReadable);
  if (f->list < 0) {
    InHome(path, sizeof path, list);
    f->list = OpenChecked(path, O_RDONLY, kAnyReadable);
  }
  if (f->list < 0) FloorFail("open the list");
  /* The memory left for the index, as the tool asks before it takes it. */
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) != 0) FloorFail("getrlimit");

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
  if (argc > 1) {
    FloorSay("\xE2\x96\xA0 Reading ");
    uint8_t name[255];
    size_t n = strlen(argv[1]);
    if (n > sizeof name) n = sizeof name;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t c = (uint8_t)argv[1][i];
      name[i] = c >= 'a' && c <= 'z' ? (uint8_t)(c - ('a' - 'A')) : c;
    }
    FloorSayName(name, n);
    FloorSay(" file\r\n");
  } else {
    FloorSay("\xE2\x96\xA0 Reading FILEBONE.NA file\r\n");
  }
  FloorShow();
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

/* The progress line blanked: CR, 79 spaces, CR. */
static const char kBlankLine[] =
    "\r                                                                      "
    "         \r";

static void ShowTag(const struct FloorFiles* f, int i) {
  size_t len;
  const uint8_t* tag = FloorEntryTag(f, i, &len);
  FloorSayFileText(tag, len);
}

/* The record, its description set, written back at `at`: only where the
 * file still holds it whole and the limit lets it end, and put back where
 * the system stores only part of it. */
static void WriteRecord(struct FloorFiles* f, uint8_t* record, off_t at,
                        const struct FloorDescription* d) {
  uint8_t old[1 + kFloorDescriptionMax];
  memcpy(old, record + kFloorDescriptionAt, sizeof old);
  record[kFloorDescriptionAt] = (uint8_t)d->len;
  memcpy(record + kFloorDescriptionAt + 1, d->text, d->len);
  if (g_lease_lost) FloorFail("AREAFILE.KV's lease");
  const off_t size = lseek(f->records, 0, SEEK_END);
  if (size < 0 || at + kFloorRecordBytes > size ||
      at + kFloorRecordBytes > f->size_limit)
    FloorFail("size check of AREAFILE.KV");
  const ssize_t w = pwrite(f->records, record, kFloorRecordBytes, at);
  if (w == (ssize_t)kFloorRecordBytes) return;
  if (w > 0) {
    memcpy(record + kFloorDescriptionAt, old, sizeof old);
    const ssize_t put_back = pwrite(f->records, record, (size_t)w, at);
    (void)put_back; /* should it fail too, the record stays torn */
  }
  FloorFail("write AREAFILE.KV");
}

void FloorRecordPass(struct FloorFiles* f,
                     const struct FloorDescription* const* found) {
  uint8_t record[kFloorRecordBytes];
  unsigned written = 0;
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
      WriteRecord(f, record, at, d);
      ++written;
    }
    FloorSay(kBlankLine);
    if (i + 1 < f->entries) ShowTag(f, i + 1);
  }
  /* The lease still held, and the name still leading to the file written. */
  struct stat st;
  if (g_lease_lost || stat(f->records_path, &st) != 0 ||
      st.st_dev != f->records_dev || st.st_ino != f->records_ino)
    FloorFail("AREAFILE.KV replaced");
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
