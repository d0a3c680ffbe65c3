// Root's rule for symbolic links, on names and descriptors set up as the
// board's account could set them, including a name swapped between the
// open and the check. The rule holds for root alone, so the tests need it.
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
    if (geteuid() != 0) GTEST_SKIP() << "the rule holds for root alone";
    const struct passwd* pw = getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) GTEST_SKIP() << "no user nobody to own links";
    other_ = pw->pw_uid;
    WriteFileBytes(dir_ / "root's", "root's own");
    WriteFileBytes(dir_ / "other's", "the other's");
    ASSERT_EQ(chown((dir_ / "other's").c_str(), other_, static_cast<gid_t>(-1)),
              0);
  }
  // A link at `name` to `target`, owned by `owner`.
  void Link(const std::string& name, const std::string& target, uid_t owner) {
    unlink(name.c_str());
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
    ASSERT_EQ(lchown(name.c_str(), owner, static_cast<gid_t>(-1)), 0);
  }
  int Open(const std::string& name) {
    int fd = open(name.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << name;
    return fd;
  }

  TempDir dir_;
  uid_t other_ = 0;
};

TEST_F(RootLinks, LinkOwnedByNeitherRootNorTheFilesOwnerIsRefused) {
  const std::string name = dir_ / "AREAFILE.KV";
  struct Case {
    const char* what;
    std::string target;
    uid_t link_owner;
    int want;
  } cases[] = {
      {"the other's link to root's file", dir_ / "root's", other_, EACCES},
      {"the other's link to the other's file", dir_ / "other's", other_, 0},
      {"root's link to root's file", dir_ / "root's", 0, 0},
      {"root's link to the other's file", dir_ / "other's", 0, 0},
      {"the other's link to the other's link to root's file", dir_ / "hop",
       other_, EACCES},
  };
  Link(dir_ / "hop", dir_ / "root's", other_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link(name, c.target, c.link_owner);
    EXPECT_EQ(RootLinkCheckBeforeOpen(name), c.want);
    const int fd = Open(name);
    EXPECT_EQ(RootLinkCheckOpened(name, fd), c.want);
    close(fd);
  }
  // A plain file, and a link that leads nowhere (the open fails on it).
  WriteFileBytes(dir_ / "plain", "plain");
  EXPECT_EQ(RootLinkCheckBeforeOpen(dir_ / "plain"), 0);
  const int fd = Open(dir_ / "plain");
  EXPECT_EQ(RootLinkCheckOpened(dir_ / "plain", fd), 0);
  close(fd);
  Link(name, dir_ / "missing", other_);
  EXPECT_EQ(RootLinkCheckBeforeOpen(name), 0);
}

// The board's account swaps the name between the check before the open and
// the open, and again before the check after it: the descriptor decides.
TEST_F(RootLinks, NameSwappedAroundTheOpenGainsNothing) {
  const std::string name = dir_ / "AREAFILE.KV";
  // Opened through the other's link to root's file...
  Link(name, dir_ / "root's", other_);
  int fd = Open(name);
  // ...then the link swapped for a plain file of the other's,
  unlink(name.c_str());
  WriteFileBytes(name, "plain");
  ASSERT_EQ(chown(name.c_str(), other_, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(RootLinkCheckOpened(name, fd), EACCES);
  // or for the other's link to the other's own file,
  Link(name, dir_ / "other's", other_);
  EXPECT_EQ(RootLinkCheckOpened(name, fd), EACCES);
  // or taken away.
  unlink(name.c_str());
  EXPECT_EQ(RootLinkCheckOpened(name, fd), ENOENT);
  close(fd);

  // A plain file swapped for another plain file is another file, too.
  WriteFileBytes(name, "first");
  fd = Open(name);
  ASSERT_EQ(rename((dir_ / "other's").c_str(), name.c_str()), 0);
  EXPECT_EQ(RootLinkCheckOpened(name, fd), EACCES);
  close(fd);
}

}  // namespace
