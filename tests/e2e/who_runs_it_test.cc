// Who runs the programs: root on a home that another account can write,
// and a set-user-ID or set-group-ID copy. Both need root to set up; the
// Windows build has neither rule.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/area_fixtures.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

namespace fs = std::filesystem;

// Why the test cannot run, or nullptr; `nobody` gets that user's ids.
const char* CannotActAsAnotherUser(uid_t& uid, gid_t& gid) {
  if (const char* why = Unsupported(Needs::kPosixOwners)) return why;
  if (geteuid() != 0) return "setting up files of another user needs root";
  const struct passwd* pw = getpwnam("nobody");
  if (!pw || pw->pw_uid == 0 || pw->pw_gid == 0)
    return "no user nobody with a group of its own";
  uid = pw->pw_uid;
  gid = pw->pw_gid;
  return nullptr;
}

// Root, run by cron on a home that the board's account can write, follows
// none of that account's links to a file the account does not own: the
// link is a file that cannot be opened, for both area files and the list,
// also when the list's link is found by its letter case. Nothing is written
// to the file behind it, nor to the area files.
TEST(WhoRunsIt, RootFollowsNoLinkOfAnotherUserToAFileNotTheirs) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  struct Case {
    const char* file;  // the real file moved away, a link put in its place
    const char* link;  // the link's name
    std::string message;
  } cases[] = {
      {"AREAFILE.KVX", "AREAFILE.KVX", "Cannot open %AREAFILE.KVX"},
      {"AREAFILE.KV", "AREAFILE.KV", "Cannot open %AREAFILE.KV"},
      {"FILEBONE.NA", "FILEBONE.NA", "Cannot find FILEBONE.NA file"},
      {"FILEBONE.NA", "filebone.na", "Cannot find FILEBONE.NA file"},
  };
  for (const bool preview : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.link) + (preview ? ", preview" : ""));
      Home home;
      BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
      TempDir elsewhere;  // root's, as /etc is
      const std::string target = elsewhere / c.file;
      fs::rename(home.dir / c.file, target);
      const std::string before = ReadFileBytes(target);
      const std::string link = home.dir / c.link;
      fs::create_symlink(target, link);
      ASSERT_EQ(lchown(link.c_str(), nobody, nogroup), 0);

      RunOptions o = OptionsFor(home);
      if (preview) o.binary = PreviewPath();
      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      const std::string line =
          WithHomeDir(c.message, HomeDirShown(home)) + "\r\n";
      EXPECT_EQ(r.err, preview ? line : PlainBanner(HomeDirShown(home)) + line);
      EXPECT_EQ(ReadFileBytes(target), before);
      EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
      EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
    }
  }

  // The account's link to its own file is followed: its record is
  // rewritten.
  Home home;
  BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
  TempDir elsewhere;
  const std::string target = elsewhere / "records";
  fs::rename(home.kv(), target);
  ASSERT_EQ(chown(target.c_str(), nobody, nogroup), 0);
  fs::create_symlink(target, home.kv());
  ASSERT_EQ(lchown(home.kv().c_str(), nobody, nogroup), 0);
  RunResult r = RunTool(OptionsFor(home));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                       SummaryLine(1));
  EXPECT_EQ(ReadFileBytes(target),
            WithDescription(home.records, "New description"));
}

// A set-user-ID or set-group-ID copy of either program refuses to run, in
// one line and before it opens anything: the list is a FIFO that nobody
// writes, on which an open would wait until the time limit, and the home
// is root's alone.
TEST(WhoRunsIt, SetUserIdAndSetGroupIdCopiesRefuseToRun) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  if (const char* why = Unsupported(Needs::kSetIdProgram)) GTEST_SKIP() << why;
  TempDir bin;
  struct statvfs fs_flags;
  ASSERT_EQ(statvfs(bin.path.c_str(), &fs_flags), 0);
  if (fs_flags.f_flag & ST_NOSUID)
    GTEST_SKIP() << "the temporary directory is on a nosuid file system";
  struct Copy {
    const char* program;
    std::string (*path)();
    uid_t owner;
    gid_t group;
    mode_t mode;
  } copies[] = {
      {"do_zoze", ToolPath, nobody, 0, 04755},
      {"do_zoze", ToolPath, 0, nogroup, 02755},
      {"do_zoze_preview", PreviewPath, nobody, 0, 04755},
      {"do_zoze_preview", PreviewPath, 0, nogroup, 02755},
  };
  for (const Copy& c : copies) {
    SCOPED_TRACE(std::string(c.program) + (c.mode == 04755 ? " set-user-ID"
                                                          : " set-group-ID"));
    const std::string copy = bin / c.program;
    fs::copy_file(c.path(), copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(chown(copy.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(copy.c_str(), c.mode), 0);  // after chown, which clears it
    Home home;
    BuildHome(home, {{"AREA", "old"}}, "");
    fs::remove(home.list());
    MakeFifo(home.list());

    RunOptions o = OptionsFor(home);
    o.binary = copy;
    o.time_limit_seconds = 30;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              std::string(c.program) +
                  " will not run set-user-ID or set-group-ID\r\n");
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  }
}

}  // namespace
