#include "platform/root_walk_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxLinks = 40;        // the kernel's own bound, ELOOP beyond
constexpr ino_t kProcTopInode = 1;   // /proc itself

// A descriptor that is closed when it goes out of scope.
struct OwnedFd {
  int fd = -1;
  OwnedFd() = default;
  explicit OwnedFd(int f) : fd(f) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  OwnedFd(OwnedFd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  OwnedFd& operator=(OwnedFd&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) close(fd);
      fd = std::exchange(o.fd, -1);
    }
    return *this;
  }
  ~OwnedFd() {
    if (fd >= 0) close(fd);
  }
};

// Where a walk ends: `name` in the directory `dir`, a name that is no
// symbolic link and was the file `st` when it was judged; or this
// process's descriptor 0 (`st` is then that file).
struct Place {
  OwnedFd dir;
  std::string name;
  struct stat st {};
  bool standard_input = false;
};

// The name itself, a link too, as a descriptor that opens nothing.
int LookAt(int dir, const char* name, int flags) {
  return openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC | flags);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OnProc(int fd) {
  struct statfs fs;
  return fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// /proc's links below its top directory stand for a process's files (its
// descriptors, root, working directory) whatever their text says. Those at
// the top (/proc/self, /proc/thread-self, /proc/mounts) are plain text.
bool IsMagicLink(int dir, int link) {
  if (!OnProc(link)) return false;
  struct stat d;
  return !(fstat(dir, &d) == 0 && d.st_ino == kProcTopInode && OnProc(dir));
}

// The process's root directory as the kernel gives it, /proc/self/root:
// in a chroot it is the chroot's, also when the working directory lies
// outside it. Where no /proc is mounted (or what stands at /proc is not
// /proc), "/" opened by its name. A descriptor, or -1 and errno.
int OpenRoot() {
  OwnedFd proc(open("/proc", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (proc.fd >= 0 && OnProc(proc.fd) && fstat(proc.fd, &st) == 0 &&
      st.st_ino == kProcTopInode) {
    OwnedFd self(openat(proc.fd, "self", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (self.fd >= 0) {
      const int root =
          openat(self.fd, "root", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (root >= 0) return root;
    }
  }
  return open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int Walk(int start, std::string_view path, int& links, Place& out);

// Where the link `link`, `name` in `dir`, leads, and whether it may be
// followed there: its owner is root or owns what it leads to.
int FollowLink(int dir, const char* name, int link, const struct stat& link_st,
               int& links, Place& out) {
  if (++links > kMaxLinks) return ELOOP;
  if (IsMagicLink(dir, link)) {
    // /dev/stdin as the list: a descriptor 0 entry that leads to this
    // process's own descriptor 0 is that descriptor. No other is followed.
    struct stat named, in;
    if (std::string_view(name) != "0" || fstatat(dir, name, &named, 0) != 0 ||
        fstat(STDIN_FILENO, &in) != 0 || !SameFile(named, in))
      return EACCES;
    out = Place{};
    out.st = in;
    out.standard_input = true;
  } else {
    char text[PATH_MAX];
    const ssize_t n = readlinkat(link, "", text, sizeof text);
    if (n < 0) return errno;
    if (static_cast<size_t>(n) == sizeof text) return ENAMETOOLONG;
    if (int err = Walk(dir, std::string_view(text, static_cast<size_t>(n)),
                       links, out))
      return err;
  }
  return link_st.st_uid == 0 || link_st.st_uid == out.st.st_uid ? 0 : EACCES;
}

// The directory `place` names, opened again by its name in the directory
// judged, and the same file that was judged.
int EnterDirectory(const Place& place, OwnedFd& dir) {
  if (place.standard_input) return ENOTDIR;
  OwnedFd next(LookAt(place.dir.fd, place.name.c_str(), O_DIRECTORY));
  struct stat now;
  if (next.fd < 0 || fstat(next.fd, &now) != 0) return errno;
  if (!SameFile(now, place.st)) return EACCES;
  dir = std::move(next);
  return 0;
}

// Walks `path` one name at a time, from `start` or, when it is absolute,
// from /, judging every link met.
int Walk(int start, std::string_view path, int& links, Place& out) {
  if (path.empty()) return ENOENT;
  OwnedFd dir(path[0] == '/'
                  ? OpenRoot()
                  : openat(start, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return errno;
  std::vector<std::string> names;
  for (size_t from = 0; from < path.size();) {
    size_t to = path.find('/', from);
    if (to == std::string_view::npos) to = path.size();
    if (to > from) names.emplace_back(path.substr(from, to - from));
    from = to + 1;
  }
  if (names.empty()) names.emplace_back(".");  // "/" itself
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    OwnedFd at(LookAt(dir.fd, names[i].c_str(), 0));
    struct stat st;
    if (at.fd < 0 || fstat(at.fd, &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
      Place to;
      if (int err = FollowLink(dir.fd, names[i].c_str(), at.fd, st, links, to))
        return err;
      if (last) {
        out = std::move(to);
        return 0;
      }
      if (int err = EnterDirectory(to, dir)) return err;
    } else if (last) {
      out.dir = std::move(dir);
      out.name = names[i];
      out.st = st;
      out.standard_input = false;
      return 0;
    } else {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      dir = std::move(at);
    }
  }
  return ENOENT;  // not reached: the last name returns
}

// Whether the account `uid` is in the group `gid` by the account database:
// its own group, or one of those it is given at login. That decides which
// bits of a file's mode its processes meet (the group's or the others').
enum class Membership { kMember, kNotMember, kUnknown };

Membership GroupMembership(uid_t uid, gid_t gid) {
  std::vector<char> buf(1024);
  struct passwd pw;
  struct passwd* found = nullptr;
  int err;
  while ((err = getpwuid_r(uid, &pw, buf.data(), buf.size(), &found)) ==
             ERANGE &&
         buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (err != 0 || !found) return Membership::kUnknown;
  if (pw.pw_gid == gid) return Membership::kMember;
  std::vector<gid_t> groups(32);
  for (int tries = 0; tries < 4; ++tries) {
    int n = static_cast<int>(groups.size());
    if (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) >= 0) {
      for (int i = 0; i < n; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return Membership::kMember;
      return Membership::kNotMember;
    }
    if (n <= static_cast<int>(groups.size())) break;
    groups.resize(static_cast<size_t>(n));
  }
  return Membership::kUnknown;
}

// The file `file`, whose name is in the directory `dir`, may be opened for
// `use` only where every account that can write `dir` could open it so
// itself: the directory's owner, the members of its group when it has the
// group write bit, everybody when it has the other write bit; root aside,
// and the file's owner, who may always open it. Another account is judged
// by the bits its processes meet, which the kernel picks by group: the
// file's group bits for the members of the file's group, its other bits
// for everyone else. So:
// - the directory's owner, by the bits of its class in the account
//   database, and by both when it has no entry there;
// - the directory's group, by the group bits where the file's group is the
//   directory's (each member is then in it), else by both, since some
//   members may be in the file's group and some not;
// - everybody, by both.
// Who else can be in a group is never guessed: where that would decide,
// both bits must allow it. A directory cannot be a second name, and its
// open fails later anyway.
int JudgeDirectoryWriters(int dir, const struct stat& file, FileUse use) {
  if (S_ISDIR(file.st_mode)) return 0;
  struct stat d;
  if (fstat(dir, &d) != 0) return errno;
  const mode_t want = use == FileUse::kRead ? 04 : 06;
  const bool by_group = ((file.st_mode >> 3) & want) == want;
  const bool by_other = (file.st_mode & want) == want;
  bool allowed = true;
  if (d.st_uid != 0 && d.st_uid != file.st_uid) {
    switch (GroupMembership(d.st_uid, file.st_gid)) {
      case Membership::kMember: allowed = by_group; break;
      case Membership::kNotMember: allowed = by_other; break;
      case Membership::kUnknown: allowed = by_group && by_other; break;
    }
  }
  if (d.st_mode & S_IWGRP)
    allowed = allowed && (file.st_gid == d.st_gid ? by_group
                                                  : by_group && by_other);
  if (d.st_mode & S_IWOTH) allowed = allowed && by_group && by_other;
  return allowed ? 0 : EACCES;
}

}  // namespace

// Asked before every open: the effective user never changes in a run.
bool RootJudgesLinks() {
  static const bool root = geteuid() == 0;
  return root;
}

// A link on the way (ELOOP), a kernel without openat2 (ENOSYS), a filter
// that forbids it (EPERM), any failure: the walk decides, and gives the
// failure its own number.
int RootOpenDirectory(const std::string& path) {
  struct open_how how {};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  int links = 0;
  Place place;
  if (int err = Walk(AT_FDCWD, path, links, place)) return -err;
  OwnedFd dir;
  if (int err = EnterDirectory(place, dir)) return -err;
  return std::exchange(dir.fd, -1);
}

namespace {

// Whether `name` is one name in `dir` that is no link, `st` then its stat:
// it is judged where it stands. A link, and any failure, go to the walk.
bool PlainName(int dir, const std::string& name, struct stat& st) {
  return name.find('/') == std::string::npos &&
         fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         !S_ISLNK(st.st_mode);
}

// Where `name` in `dir` leads, judged for `use`: `place` is the file's name
// in its directory, or this process's descriptor 0, with its stat. A plain
// name stays in `dir`, which `place` does not hold. 0 or the errno.
int JudgedPlace(int dir, const std::string& name, FileUse use, Place& place) {
  if (PlainName(dir, name, place.st)) {
    place.name = name;
    return JudgeDirectoryWriters(dir, place.st, use);
  }
  int links = 0;
  if (int err = Walk(dir, name, links, place)) return err;
  return place.standard_input
             ? 0
             : JudgeDirectoryWriters(place.dir.fd, place.st, use);
}

}  // namespace

int RootOpenIn(int dir, const std::string& name, int flags, FileUse use,
               struct stat* opened) {
  // Judged before the open, which is then held to the file judged: a file
  // refused is never opened at all (a device may act on an open).
  Place place;
  if (int err = JudgedPlace(dir, name, use, place)) return -err;
  if (place.standard_input && (flags & O_ACCMODE) != O_RDONLY) return -EACCES;
  const int in = place.dir.fd >= 0 ? place.dir.fd : dir;
  OwnedFd file(place.standard_input
                   ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                   : openat(in, place.name.c_str(),
                            flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  struct stat st;
  if (file.fd < 0 || fstat(file.fd, &st) != 0) return -errno;
  if (!SameFile(st, place.st)) return -EACCES;
  if (opened) *opened = st;
  return std::exchange(file.fd, -1);
}

int RootLookIn(int dir, const std::string& name, struct stat& st) {
  Place place;
  if (int err = JudgedPlace(dir, name, FileUse::kRead, place)) return -err;
  st = place.st;
  return 0;
}
