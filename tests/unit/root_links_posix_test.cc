// Root's rules for links, on trees set up as the board's account could set
// them: links anywhere on the path, chains, hard links, /proc's magic links
// and a name swapped once it was judged. The rules hold for root alone, so
// the tests need it.
#include "platform/root_links_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_files.h"

namespace {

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
  // What RootOpenIn opens at `path` (its directory by RootOpenDirectory),
  // or "-errno".
  static std::string Opened(const std::string& path) {
    const size_t slash = path.rfind('/');
    const int dir = RootOpenDirectory(path.substr(0, slash));
    if (dir < 0) return std::to_string(dir);
    const int fd = RootOpenIn(dir, path.substr(slash + 1), O_RDONLY);
    close(dir);
    if (fd < 0) return std::to_string(fd);
    char buf[64];
    const ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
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

// A second name of root's file in the other's directory is refused; in
// root's directory, or of the other's file in its own, it is fine.
TEST_F(RootLinks, HardLinksByTheirDirectorysOwner) {
  ASSERT_EQ(link((dir_ / "root's/file").c_str(),
                 (dir_ / "other's/root's file").c_str()),
            0);
  EXPECT_EQ(Opened(dir_ / "other's/root's file"), kRefused);
  EXPECT_EQ(Opened(dir_ / "root's/file"), "root's own");
  ASSERT_EQ(link((dir_ / "other's/file").c_str(),
                 (dir_ / "other's/again").c_str()),
            0);
  EXPECT_EQ(Opened(dir_ / "other's/again"), "the other's");
  EXPECT_EQ(Opened(dir_ / "other's/file"), "the other's");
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
  const int fd = RootOpenIn(dir, "file", O_RDONLY);
  ASSERT_GE(fd, 0);
  char buf[32];
  const ssize_t n = read(fd, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "the other's");
  close(fd);
  close(dir);
}

}  // namespace
