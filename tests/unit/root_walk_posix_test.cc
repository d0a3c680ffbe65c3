// Root's rules for links, on trees set up as the board's account could set
// them: links anywhere on the path, chains, the writers of a file's
// directory, /proc's magic links, a name swapped once it was judged,
// where an absolute name starts, and a kernel without openat2. The rules
// hold for root alone, so the tests need it.
#include "platform/root_walk_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_files.h"

namespace {

// What RootOpenIn opens at `path` (its directory by RootOpenDirectory)
// for `use`, or "-errno".
std::string Opened(const std::string& path, FileUse use = FileUse::kRead) {
  const size_t slash = path.rfind('/');
  const int dir = RootOpenDirectory(path.substr(0, slash));
  if (dir < 0) return std::to_string(dir);
  const int fd = RootOpenIn(dir, path.substr(slash + 1), O_RDONLY, use);
  close(dir);
  if (fd < 0) return std::to_string(fd);
  char buf[64];
  const ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

class RootLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the rules hold for root alone";
    const struct passwd* pw = getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) GTEST_SKIP() << "no user nobody to own links";
    other_ = pw->pw_uid;
    MakeDir(dir_ / "root's");
    MakeDir(dir_ / "other's");
    Own(dir_ / "other's", other_);
    WriteFileBytes(dir_ / "root's/file", "root's own");
    WriteFileBytes(dir_ / "other's/file", "the other's");
    Own(dir_ / "other's/file", other_);
  }
  void Own(const std::string& name, uid_t owner) {
    ASSERT_EQ(lchown(name.c_str(), owner, static_cast<gid_t>(-1)), 0) << name;
  }
  // A link at `name` to `target`, owned by `owner`.
  void Link(const std::string& name, const std::string& target, uid_t owner) {
    unlink(name.c_str());
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
    Own(name, owner);
  }
  TempDir dir_;
  uid_t other_ = 0;
};

const std::string kRefused = std::to_string(-EACCES);

TEST_F(RootLinks, EveryLinkOnTheWayIsJudged) {
  struct Case {
    const char* what;
    std::string link;    // made in dir_
    std::string target;
    bool root_owns;      // the link: root's, else the other's
    std::string open;    // then opened, under dir_
    std::string want;
  } cases[] = {
      {"the other's link to root's file", "l", "root's/file", false, "l",
       kRefused},
      {"the other's link to the other's file", "l", "other's/file", false, "l",
       "the other's"},
      {"root's link to the other's file", "l", "other's/file", true, "l",
       "the other's"},
      {"the other's link to root's directory, a file in it", "l", "root's",
       false, "l/file", kRefused},
      {"root's link to root's directory, a file in it", "l", "root's", true,
       "l/file", "root's own"},
      {"the other's link to its own directory", "l", "other's", false,
       "l/file", "the other's"},
      {"an absolute target", "l", dir_ / "root's", false, "l/file", kRefused},
      {"a link that leads nowhere", "l", "missing", false, "l",
       std::to_string(-ENOENT)},
      {"a link to itself", "l", "l", true, "l", std::to_string(-ELOOP)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link(dir_ / c.link, c.target, c.root_owns ? 0 : other_);
    EXPECT_EQ(Opened(dir_ / c.open), c.want);
  }
}

// A chain is judged link by link, wherever it starts: root's link through
// the other's link to root's file is refused, also where the other's link
// stands for a directory that the root-owned link's target passes through.
TEST_F(RootLinks, EachLinkOfAChainIsJudged) {
  Link(dir_ / "other's/hop", dir_ / "root's/file", other_);
  Link(dir_ / "root's/start", dir_ / "other's/hop", 0);
  EXPECT_EQ(Opened(dir_ / "root's/start"), kRefused);
  Link(dir_ / "other's/dir", dir_ / "root's", other_);
  Link(dir_ / "root's/start", "../other's/dir/file", 0);
  EXPECT_EQ(Opened(dir_ / "root's/start"), kRefused);
  // Root's own chain to root's file.
  Link(dir_ / "root's/hop", "file", 0);
  Link(dir_ / "root's/start", "hop", 0);
  EXPECT_EQ(Opened(dir_ / "root's/start"), "root's own");
  // In the directory path itself.
  EXPECT_EQ(Opened(dir_ / "other's/dir/file"), kRefused);
}

TEST_F(RootLinks, NoMoreThanFortyLinks) {
  WriteFileBytes(dir_ / "root's/0", "end");
  for (int i = 1; i <= 41; ++i)
    Link(dir_ / ("root's/" + std::to_string(i)), std::to_string(i - 1), 0);
  EXPECT_EQ(Opened(dir_ / "root's/40"), "end");
  EXPECT_EQ(Opened(dir_ / "root's/41"), std::to_string(-ELOOP));
}

// A file is opened only where every account that can write the directory
// holding its name could open it so itself. The files are made where they
// are named, so each has one name: the rule looks at no link count. The
// other is "nobody", whose own group is "nogroup"; root's group is one that
// nobody is not in.
TEST_F(RootLinks, EveryWriterOfTheDirectoryMustBeAbleToOpenTheFile) {
  const struct group* gr = getgrnam("nogroup");
  const struct passwd* pw = getpwuid(other_);
  if (!gr || !pw || pw->pw_gid != gr->gr_gid)
    GTEST_SKIP() << "nobody's own group is not nogroup";
  const gid_t nogroup = gr->gr_gid;
  const uid_t unknown = 4321;  // an owner with no account
  if (getpwuid(unknown)) GTEST_SKIP() << "uid 4321 is an account here";
  constexpr auto kRead = FileUse::kRead;
  constexpr auto kReadWrite = FileUse::kReadWrite;
  struct Case {
    const char* what;
    uid_t dir_owner;
    gid_t dir_group;
    mode_t dir_mode;
    uid_t file_owner;
    gid_t file_group;
    mode_t file_mode;
    FileUse use;
    bool opens;
  } cases[] = {
      {"root's directory, root's file", 0, 0, 0755, 0, 0, 0600, kReadWrite,
       true},
      {"the other's directory, the other's file", other_, nogroup, 0755,
       other_, nogroup, 0600, kReadWrite, true},
      {"the other's directory, root's file it cannot read", other_, nogroup,
       0755, 0, 0, 0600, kRead, false},
      {"... one everybody may read, to read", other_, nogroup, 0755, 0, 0,
       0644, kRead, true},
      {"... the same, to write", other_, nogroup, 0755, 0, 0, 0644,
       kReadWrite, false},
      {"... one the other's own group may write", other_, nogroup, 0755, 0,
       nogroup, 0660, kReadWrite, true},
      {"... one its own group may not, though everybody else may", other_,
       nogroup, 0755, 0, nogroup, 0606, kReadWrite, false},
      {"... one everybody but root's group may write", other_, nogroup, 0755,
       0, 0, 0606, kReadWrite, true},
      {"a directory of an owner without an account, a file only the file's "
       "group may not read",
       unknown, unknown, 0755, 0, 0, 0604, kRead, false},
      {"... one everybody may read", unknown, unknown, 0755, 0, 0, 0644, kRead,
       true},
      {"root's directory the other's group may write, root's file", 0,
       nogroup, 02775, 0, 0, 0600, kReadWrite, false},
      {"... the same, to read", 0, nogroup, 02775, 0, 0, 0600, kRead, false},
      {"... a file of that group it may write", 0, nogroup, 02775, 0, nogroup,
       0660, kReadWrite, true},
      {"... a file of that group it may read, to read", 0, nogroup, 02775,
       other_, nogroup, 0640, kRead, true},
      {"... the same, to write, which only its owner may", 0, nogroup, 02775,
       other_, nogroup, 0644, kReadWrite, false},
      {"... a file of another group, which everybody may write", 0, nogroup,
       02775, 0, 0, 0666, kReadWrite, true},
      {"... a file of another group, which that group alone may write", 0,
       nogroup, 02775, 0, 0, 0660, kReadWrite, false},
      {"a sticky directory everybody may write, root's file", 0, 0, 01777, 0,
       0, 0600, kReadWrite, false},
      {"... one everybody may read, to read", 0, 0, 01777, 0, 0, 0644, kRead,
       true},
      {"... one all but the file's group may read", 0, 0, 01777, 0, 0, 0604,
       kRead, false},
      {"... the other's file, which others may not write", 0, 0, 01777, other_,
       nogroup, 0644, kReadWrite, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = dir_ / ("d" + std::to_string(++n));
    const std::string file = dir + "/file";
    MakeDir(dir);
    WriteFileBytes(file, "the file");
    ASSERT_EQ(chown(file.c_str(), c.file_owner, c.file_group), 0);
    ASSERT_EQ(chmod(file.c_str(), c.file_mode), 0);
    ASSERT_EQ(chown(dir.c_str(), c.dir_owner, c.dir_group), 0);
    ASSERT_EQ(chmod(dir.c_str(), c.dir_mode), 0);
    EXPECT_EQ(Opened(file, c.use), c.opens ? "the file" : kRefused);
  }
}

// A second name of root's file in the other's directory is refused, also
// once it is the file's only name; one in root's directory is not.
TEST_F(RootLinks, SecondNamesAreJudgedAsTheFileIs) {
  const std::string secret = dir_ / "root's/secret";
  WriteFileBytes(secret, "root's own");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(link(secret.c_str(), (dir_ / "other's/linked").c_str()), 0);
  ASSERT_EQ(link(secret.c_str(), (dir_ / "root's/again").c_str()), 0);
  EXPECT_EQ(Opened(dir_ / "other's/linked"), kRefused);
  EXPECT_EQ(Opened(dir_ / "root's/again"), "root's own");
  ASSERT_EQ(unlink(secret.c_str()), 0);
  ASSERT_EQ(unlink((dir_ / "root's/again").c_str()), 0);
  EXPECT_EQ(Opened(dir_ / "other's/linked"), kRefused);
}

// /proc's links that stand for a process's files are not followed, root's
// though they are; /dev/stdin, a chain to this process's descriptor 0,
// gives that descriptor.
TEST_F(RootLinks, MagicLinksAreNotFollowedButStandardInputIs) {
  const int fd = open((dir_ / "root's/file").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Opened("/proc/self/fd/" + std::to_string(fd)), kRefused);
  EXPECT_EQ(Opened("/proc/self/root" + dir_.path + "/root's/file"), kRefused);
  EXPECT_EQ(Opened("/proc/self/cwd/x"), kRefused);
  Link(dir_ / "root's/l", "/proc/self/fd/" + std::to_string(fd), 0);
  EXPECT_EQ(Opened(dir_ / "root's/l"), kRefused);
  close(fd);

  const int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  const int file = open((dir_ / "root's/file").c_str(), O_RDONLY);
  ASSERT_EQ(dup2(file, STDIN_FILENO), STDIN_FILENO);
  close(file);
  const std::string got = Opened("/dev/stdin");
  const std::string by_fd = Opened("/dev/fd/0");
  ASSERT_EQ(dup2(saved, STDIN_FILENO), STDIN_FILENO);
  close(saved);
  EXPECT_EQ(got, "root's own");
  EXPECT_EQ(by_fd, "");  // the same descriptor, read to its end already
}

// What was judged is what is opened: a directory swapped once it was
// entered gains nothing, as the descriptor holds the directory judged.
TEST_F(RootLinks, DirectorySwappedOnceEnteredGainsNothing) {
  const int dir = RootOpenDirectory(dir_ / "other's");
  ASSERT_GE(dir, 0);
  ASSERT_EQ(rename((dir_ / "other's").c_str(), (dir_ / "moved").c_str()), 0);
  Link(dir_ / "other's", dir_ / "root's", other_);
  const int fd = RootOpenIn(dir, "file", O_RDONLY, FileUse::kRead);
  ASSERT_GE(fd, 0);
  char buf[32];
  const ssize_t n = read(fd, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "the other's");
  close(fd);
  close(dir);
}


// What `run` gives in a child process of its own, which may change what it
// likes there; "!the child failed" when it did not end well.
template <typename Run>
std::string InChild(Run run) {
  int out[2];
  if (pipe(out) != 0) return "!pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    const std::string got = run();
    const ssize_t n = write(out[1], got.data(), got.size());
    _exit(n == static_cast<ssize_t>(got.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "!the child failed";
  return got;
}

// Where an absolute name starts for a process that root has put in a
// chroot, `jail`, with its working directory left outside it: what
// RootOpenIn opens at `path` then, or "-errno", or why the child could not
// be set up ("!..."). With `mount_proc`, a /proc is mounted in the jail
// first, in a mount namespace of the child's own, which goes with it.
std::string OpenedInChroot(const std::string& jail, const std::string& cwd,
                           const std::string& path, bool mount_proc) {
  return InChild([&]() -> std::string {
    if (mount_proc && unshare(CLONE_NEWNS) != 0)
      return std::string("!unshare: ") + strerror(errno);
    if (mount_proc &&
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("!mount --make-rprivate /: ") + strerror(errno);
    if (mount_proc && mount("proc", (jail + "/proc").c_str(), "proc",
                            MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
      return std::string("!mount proc: ") + strerror(errno);
    if (chdir(cwd.c_str()) != 0 || chroot(jail.c_str()) != 0)
      return std::string("!chroot: ") + strerror(errno);
    return Opened(path);
  });
}

bool SameDirectory(const char* a, const char* b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Makes every openat2 of this process fail with `err`, as a kernel without
// it (ENOSYS) or a filter that forbids it (EPERM) would; false where no
// filter can be installed (an emulator) or the call still goes through.
bool RefuseOpenat2(int err) {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K,
               SECCOMP_RET_ERRNO | (static_cast<uint32_t>(err) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    return false;
  struct open_how how {};
  how.flags = O_PATH;
  return syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how) == -1 &&
         errno == err;
}

// Most opens take one openat2 that meets no link; where the kernel or a
// filter refuses it, the walk one name at a time gives every open the
// same answer, a refusal and a failure's number too.
TEST_F(RootLinks, WithoutOpenat2TheWalkGivesTheSameAnswers) {
  Link(dir_ / "root's/dir", dir_ / "root's", 0);
  Link(dir_ / "other's/dir", dir_ / "root's", other_);
  const std::string paths[] = {
      dir_ / "root's/file",      dir_ / "root's/dir/file",
      dir_ / "other's/dir/file", dir_ / "other's/file",
      dir_ / "missing/file",     dir_ / "root's/file/file",
  };
  for (int refused : {ENOSYS, EPERM}) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path + ", openat2 refused with " + std::to_string(refused));
      const std::string got = InChild([&]() -> std::string {
        return RefuseOpenat2(refused) ? Opened(path) : "!no filter";
      });
      if (got == "!no filter") GTEST_SKIP() << "no filter can refuse openat2 here";
      EXPECT_EQ(got, Opened(path));
    }
  }
}

// An absolute name is resolved from the process's own root, as the kernel
// resolves it: in a chroot, the chroot's, also when the working directory
// lies outside it, where the real root holds a file by the same name. A
// /proc mounted in the chroot gives its root; without one, "/" by its name
// does, and a /proc there that is a plain directory, with a link of its own
// at self/root, is not believed.
TEST_F(RootLinks, AbsoluteNamesStartAtTheProcesssOwnRoot) {
  const std::string name = dir_.path + "/same/file";
  MakeDir(dir_ / "same");
  WriteFileBytes(name, "the real root's");
  struct Jail {
    const char* what;
    bool mount_proc;
  } jails[] = {{"no /proc, a plain directory in its place", false},
               {"a /proc mounted", true}};
  for (const Jail& j : jails) {
    SCOPED_TRACE(j.what);
    const std::string jail = dir_ / (j.mount_proc ? "jail" : "plain");
    std::filesystem::create_directories(jail + dir_.path + "/same");
    WriteFileBytes(jail + name, "the chroot's");
    std::filesystem::create_directories(jail + "/decoy" + dir_.path + "/same");
    WriteFileBytes(jail + "/decoy" + name, "the decoy's");
    std::filesystem::create_directories(jail + "/proc/self");
    if (!j.mount_proc) Link(jail + "/proc/self/root", "/decoy", 0);
    const std::string got =
        OpenedInChroot(jail, dir_.path, name, j.mount_proc);
    if (j.mount_proc && got.rfind("!", 0) == 0)
      GTEST_SKIP() << "cannot mount a /proc in a chroot here (" << got << ")";
    // An emulator that maps absolute names into a directory of its own
    // gives that directory for "/": there is then no root to start from
    // without /proc, and the walk may fail, but never opens another file.
    if (j.mount_proc || SameDirectory("/", "/proc/self/root")) {
      EXPECT_EQ(got, "the chroot's");
    }
    EXPECT_NE(got, "the real root's");
    EXPECT_NE(got, "the decoy's");
  }
}

}  // namespace
