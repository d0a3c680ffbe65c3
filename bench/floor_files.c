#define _GNU_SOURCE /* F_SETLEASE, F_SETSIG */
#include "bench/floor_files.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/openat2.h>
#include <pwd.h>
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

/* Whether the account `uid` is in the group `gid` by the account database
 * (its own group, or one it is given at login): 1, 0, or -1 where that
 * cannot be told. The buffers are the tool's largest. */
static int InGroup(uid_t uid, gid_t gid) {
  static char buf[1 << 20];
  static gid_t groups[65536];
  struct passwd pw;
  struct passwd* found = NULL;
  if (getpwuid_r(uid, &pw, buf, sizeof buf, &found) != 0 || !found) return -1;
  if (pw.pw_gid == gid) return 1;
  int n = (int)(sizeof groups / sizeof *groups);
  if (getgrouplist(pw.pw_name, pw.pw_gid, groups, &n) < 0) return -1;
  for (int i = 0; i < n; ++i)
    if (groups[i] == gid) return 1;
  return 0;
}

/* Root's rule for a name in a directory that other accounts can write:
 * each of them must be able to open the file for `want` (4 reading, 6
 * reading and writing) itself, by the bits of the file's mode its
 * processes meet. The directory's owner (root and the file's owner aside)
 * by its class in the account database, by both bits where that cannot be
 * told; the directory's group by the group bits where the file's group is
 * the directory's, else by both; everybody by both. */
static int WritersCouldOpen(const struct stat* dir, const struct stat* file,
                            unsigned want) {
  const int by_group = ((file->st_mode >> 3) & want) == want;
  const int by_other = (file->st_mode & want) == want;
  int allowed = 1;
  if (dir->st_uid != 0 && dir->st_uid != file->st_uid) {
    const int member = InGroup(dir->st_uid, file->st_gid);
    allowed = member > 0    ? by_group
              : member == 0 ? by_other
                            : by_group && by_other;
  }
  if (dir->st_mode & S_IWGRP)
    allowed = allowed && (file->st_gid == dir->st_gid ? by_group
                                                      : by_group && by_other);
  if (dir->st_mode & S_IWOTH) allowed = allowed && by_group && by_other;
  return allowed;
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

/* As root, the directory of `path` reached in one walk that follows no
 * link (a link on the way ends the floor: the bench's homes have none, and
 * judging one is the tool's work, not the floor's); `name` is then the
 * last name. */
static int RootDirectory(const char* path, const char** name) {
  char dir_path[4096];
  const char* slash = strrchr(path, '/');
  *name = slash ? slash + 1 : path;
  snprintf(dir_path, sizeof dir_path, "%.*s",
           slash ? (int)(slash == path ? 1 : slash - path) : 1,
           slash ? path : ".");
  struct open_how how;
  memset(&how, 0, sizeof how);
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const int fd =
      (int)syscall(SYS_openat2, AT_FDCWD, dir_path, &how, sizeof how);
  if (fd < 0 && (errno == ENOSYS || errno == EPERM))
    return WalkDirectory(dir_path);
  return fd;
}

static int g_root; /* the effective user is root, looked at once */

enum { kIsOther = -2 };

/* The file at `path` opened with `flags` as the tool opens it, its status
 * in `st`; or -1. As root the name is looked at where it stands, no link
 * followed, and judged by who can write its directory, for `want`, before
 * it is opened: a file refused is never opened, and what is opened must be
 * the file judged. `other`, when given, is a file open already: a name that
 * leads to it is not opened (kIsOther). */
static int OpenFile(const char* path, int flags, unsigned want,
                    const struct stat* other, struct stat* st) {
  int dir = AT_FDCWD;
  const char* name = path;
  struct stat named;
  if (g_root) {
    struct stat d;
    dir = RootDirectory(path, &name);
    if (dir < 0) return -1;
    if (fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(named.st_mode) || fstat(dir, &d) != 0 ||
        !WritersCouldOpen(&d, &named, want)) {
      close(dir);
      errno = EACCES;
      return -1;
    }
  } else if (other && stat(path, &named) != 0) {
    return -1;
  }
  int fd = kIsOther;
  if (!other || named.st_dev != other->st_dev ||
      named.st_ino != other->st_ino) {
    fd = openat(dir, name, flags | (g_root ? O_NOFOLLOW : 0));
    if (fd >= 0 &&
        (fstat(fd, st) != 0 || (g_root && (st->st_dev != named.st_dev ||
                                           st->st_ino != named.st_ino))))
      close(fd), fd = -1;
  }
  if (g_root) close(dir);
  return fd;
}

enum { kAnyReadable, kWritableRegular };

/* The descriptor, -1 or kIsOther, and the file's status in `st`. An area
 * file is opened without blocking (a FIFO is then refused by its kind, not
 * waited on) and set back to blocking, as the tool does: O_NONBLOCK is the
 * one flag of its open that F_SETFL changes, so setting none clears it. */
static int OpenChecked(const char* path, int flags, int kind,
                       const struct stat* other, struct stat* st) {
  const int nonblock = kind != kAnyReadable;
  flags |= O_CLOEXEC | O_NOCTTY | (nonblock ? O_NONBLOCK : 0);
  const int fd =
      OpenFile(path, flags, kind == kAnyReadable ? 4 : 6, other, st);
  if (fd < 0) return fd;
  if (S_ISDIR(st->st_mode) || (nonblock && !S_ISREG(st->st_mode)) ||
      (kind == kWritableRegular && (st->st_mode & 0222) == 0) ||
      (nonblock && fcntl(fd, F_SETFL, 0) != 0)) {
    close(fd);
    return -1;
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
  const uid_t euid = geteuid();
  g_root = euid == 0;
  if (getuid() != euid || getgid() != getegid()) {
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
  struct stat index, records;
  InHome(path, sizeof path, "AREAFILE.KVX");
  f->index = OpenChecked(path, O_RDWR, kWritableRegular, NULL, &index);
  if (f->index < 0) FloorFail("open AREAFILE.KVX");
  /* The tool's own runs keep out of each other: the index locked before
   * AREAFILE.KV is opened, by a duplicate that outlives the index's
   * descriptor; a lock the file system cannot give is no lock. */
  f->index_lock = fcntl(f->index, F_DUPFD_CLOEXEC, 0);
  if (f->index_lock < 0) FloorFail("dup AREAFILE.KVX");
  if (flock(f->index_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    FloorFail("AREAFILE.KV is open in another program");
  /* An index that is AREAFILE.KV itself is no index. */
  InHome(path, sizeof path, "AREAFILE.KV");
  f->records = OpenChecked(path, O_RDWR, kWritableRegular, &index, &records);
  if (f->records < 0) FloorFail("open AREAFILE.KV");
  f->records_dev = records.st_dev;
  f->records_ino = records.st_ino;
  snprintf(f->records_path, sizeof f->records_path, "%s", path);
  /* The file the tool's alone: a write lease, told by a signal it handles;
   * a file open elsewhere is refused, no lease to be had is no lease. */
  signal(SIGIO, OnLeaseBreak);
  if (fcntl(f->records, F_SETSIG, SIGIO) != 0) FloorFail("F_SETSIG");
  if (fcntl(f->records, F_SETLEASE, F_WRLCK) != 0 &&
      (errno == EAGAIN || errno == EBUSY))
    FloorFail("AREAFILE.KV is open in another program");
  const char* list = argc > 1 ? argv[1] : "FILEBONE.NA";
  struct stat st;
  f->list = OpenChecked(list, O_RDONLY, kAnyReadable, &records, &st);
  if (f->list == -1) {
    InHome(path, sizeof path, list);
    f->list = OpenChecked(path, O_RDONLY, kAnyReadable, &records, &st);
  }
  /* A list that is AREAFILE.KV itself is read through a duplicate of its
   * descriptor, from the start: an open of it would break the lease. */
  if (f->list == kIsOther) {
    f->list = fcntl(f->records, F_DUPFD_CLOEXEC, 0);
    if (f->list >= 0 && lseek(f->list, 0, SEEK_SET) != 0) f->list = -1;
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
