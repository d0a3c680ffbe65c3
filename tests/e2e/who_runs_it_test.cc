// Who runs the programs: root on a home that another account can write,
// and a set-user-ID or set-group-ID copy. Both need root to set up; the
// Windows build has neither rule.
#include <grp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/another_user_posix.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/fifo_posix.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

namespace fs = std::filesystem;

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

// Every regular file under `dir`, by its path, with its bytes; links are
// not followed.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && !e.is_symlink())
      files[e.path().string()] = ReadFileBytes(e.path().string());
  return files;
}

// How a home and its files are owned, for the tests of who can write it.
struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

void Own(const std::string& path, const Ownership& o) {
  ASSERT_EQ(chown(path.c_str(), o.owner, o.group), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), o.mode), 0) << path;
}

// A home owned as `dir` says, its area files as `files` and its list as
// `list`.
void OwnHome(const Home& home, const Ownership& dir, const Ownership& files,
             const Ownership& list) {
  Own(home.kvx(), files);
  Own(home.kv(), files);
  Own(home.list(), list);
  Own(home.dir.path, dir);
}

// The account's link at `link` to `target`.
void LinkOf(uid_t owner, const std::string& target, const std::string& link) {
  fs::create_symlink(target, link);
  ASSERT_EQ(lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0) << link;
}

// Root, run by cron, on paths that the board's account built from links
// and names of its own to root's files: a link for a directory of the path,
// a link in the middle of a chain that root's own link starts, /proc's
// links to the process's own files, and a name of root's file in a home
// that the account can write as its owner, through its group (root:bbs
// 2775) or as everybody can (a sticky 1777 directory), also once it is the
// file's only name. Each is a file that cannot be opened: both programs end
// with the message and status 1, show nothing of root's files and write
// none.
TEST(WhoRunsIt, RootJudgesEveryLinkOnTheWay) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  const std::string kSecret = "Secret of root";
  // The home the account can write, where root's own link `name` leads to
  // `dir`/`name`, and `dir` is the account's link to root's directory.
  const auto ThroughSwappedDirectory = [&](Home& home, const Home& root,
                                           const std::string& name,
                                           const std::string& dir) {
    GiveDirTo(home.dir.path, nobody, nogroup);
    fs::remove(home.dir / name);
    fs::create_symlink(dir + "/" + name, home.dir / name);
    LinkOf(nobody, root.dir.path, home.dir / dir);
  };
  struct Case {
    std::string what;
    // Builds the tree around the run's home and root's own, and says how
    // the run is started and what it ends with ("%" the home shown).
    std::function<void(Home& home, Home& root, RunOptions& o,
                       std::string& message)>
        build;
  };
  std::vector<Case> cases = {
      {"the home a link in the account's directory (ln -s ../rootmgr mgr)",
       [&](Home& home, Home& root, RunOptions& o, std::string& message) {
         ASSERT_EQ(chown(home.dir.path.c_str(), nobody, nogroup), 0);
         const std::string mgr = home.dir / "mgr";
         LinkOf(nobody, "../" + fs::path(root.dir.path).filename().string(),
                mgr);
         o.env["KAVOLIN"] = mgr;
         message = "Cannot open " + mgr + "\\AREAFILE.KVX";
       }},
      {"a link in a directory inside the home (mgr/l -> ../../rootmgr)",
       [&](Home& home, Home& root, RunOptions& o, std::string& message) {
         MakeDir(home.dir / "mgr");
         ASSERT_EQ(chown((home.dir / "mgr").c_str(), nobody, nogroup), 0);
         LinkOf(nobody,
                "../../" + fs::path(root.dir.path).filename().string(),
                home.dir / "mgr/l");
         o.args = {"mgr/l/FILEBONE.NA"};
         message = "Cannot find MGR/L/FILEBONE.NA file";
       }},
      {"root's link to the list, through lists/ the account swapped in",
       [&](Home& home, Home& root, RunOptions&, std::string& message) {
         ThroughSwappedDirectory(home, root, "FILEBONE.NA", "lists");
         message = "Cannot find FILEBONE.NA file";
       }},
      {"root's link to AREAFILE.KV, through data/ the account swapped in",
       [&](Home& home, Home& root, RunOptions&, std::string& message) {
         ThroughSwappedDirectory(home, root, "AREAFILE.KV", "data");
         message = "Cannot open %AREAFILE.KV";
       }},
      // The index file is descriptor 3 when the list is opened.
      {"the list a descriptor of the run's own, /proc/self/fd/3",
       [&](Home&, Home&, RunOptions& o, std::string& message) {
         o.args = {"/proc/self/fd/3"};
         message = "Cannot find /PROC/SELF/FD/3 file";
       }},
      {"root's own link to /proc/self/fd/3 as the list",
       [&](Home& home, Home&, RunOptions&, std::string& message) {
         fs::remove(home.list());
         fs::create_symlink("/proc/self/fd/3", home.list());
         message = "Cannot find FILEBONE.NA file";
       }},
      {"the home through /proc/self/root",
       [&](Home&, Home& root, RunOptions& o, std::string& message) {
         o.env["KAVOLIN"] = "/proc/self/root" + root.dir.path;
         message = "Cannot open /proc/self/root" + root.dir.path +
                   "\\AREAFILE.KVX";
       }},
      // Refused before it is opened: an open would wait for a writer.
      {"a second name of root's FIFO as the list in a home its group can "
       "write",
       [&](Home& home, Home& root, RunOptions& o, std::string& message) {
         OwnHome(home, {0, nogroup, 02775}, {0, nogroup, 0660},
                 {0, nogroup, 0640});
         MakeFifo(root.dir / "fifo");
         fs::remove(home.list());
         fs::create_hard_link(root.dir / "fifo", home.list());
         o.time_limit_seconds = 20;
         message = "Cannot find FILEBONE.NA file";
       }},
  };
  // A name of root's file that the account made in a home it can write: a
  // second name, or the only one once root's own is gone. Root makes it
  // here, as the account could with fs.protected_hardlinks off, so that the
  // machine's setting is left as it is.
  struct Writable {
    const char* what;
    Ownership dir, files, list;
  } homes[] = {
      {"the account's home", {nobody, nogroup, 0755}, {nobody, nogroup, 0644},
       {nobody, nogroup, 0644}},
      {"root's home its group can write (root:nogroup 2775)",
       {0, nogroup, 02775}, {0, nogroup, 0660}, {0, nogroup, 0640}},
      {"a sticky home everybody can write (1777)", {0, 0, 01777},
       {0, 0, 0666}, {0, 0, 0644}},
  };
  for (const Writable& w : homes) {
    for (const std::string file :
         {"AREAFILE.KVX", "AREAFILE.KV", "FILEBONE.NA"}) {
      for (const bool only : {false, true}) {
        cases.push_back(
            {(only ? "the only name of root's " : "a second name of root's ") +
                 file + " in " + w.what,
             [&w, file, only](Home& home, Home& root, RunOptions&,
                              std::string& message) {
               OwnHome(home, w.dir, w.files, w.list);
               fs::remove(home.dir / file);
               fs::create_hard_link(root.dir / file, home.dir / file);
               if (only) fs::remove(root.dir / file);
               message = file == "FILEBONE.NA" ? "Cannot find FILEBONE.NA file"
                                               : "Cannot open %" + file;
             }});
      }
    }
  }
  for (const bool preview : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + (preview ? ", preview" : ""));
      Home home;
      BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
      Home root;  // root's, in a directory next to the home, its alone
      BuildHome(root, {{"AREA", "root's old"}}, ListLine("AREA", kSecret));
      for (const std::string& name : {root.kvx(), root.kv(), root.list()})
        ASSERT_EQ(chmod(name.c_str(), 0600), 0);
      RunOptions o = OptionsFor(home);
      std::string message;
      c.build(home, root, o, message);
      if (HasFatalFailure()) return;
      if (preview) o.binary = PreviewPath();
      const auto home_files = FilesUnder(home.dir.path);
      const auto root_files = FilesUnder(root.dir.path);

      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      const std::string shown = o.env["KAVOLIN"] + "\\";
      const std::string line = WithHomeDir(message, shown) + "\r\n";
      EXPECT_EQ(r.err, preview ? line : PlainBanner(shown) + line);
      EXPECT_EQ(FilesUnder(home.dir.path), home_files);
      EXPECT_EQ(FilesUnder(root.dir.path), root_files);
    }
  }
}

// The sysop's own chains of root's links to root's files are followed, and
// /dev/stdin, a chain to the run's standard input, is the list.
TEST(WhoRunsIt, RootFollowsItsOwnLinksAndStandardInput) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  if (const char* why = Unsupported(Needs::kFifo)) GTEST_SKIP() << why;
  for (const bool from_stdin : {false, true}) {
    SCOPED_TRACE(from_stdin ? "/dev/stdin" : "FILEBONE.NA");
    Home home;
    const std::string list = ListLine("AREA", "New description");
    BuildHome(home, {{"AREA", "old"}}, list);
    GiveDirTo(home.dir.path, nobody, nogroup);
    MakeDir(home.dir / "lists");
    MakeDir(home.dir / "data");
    fs::rename(home.list(), home.dir / "lists/cur.na");
    fs::rename(home.kv(), home.dir / "data/AREAFILE.KV");
    ASSERT_EQ(chown((home.dir / "lists/cur.na").c_str(), 0, 0), 0);
    ASSERT_EQ(chown((home.dir / "data/AREAFILE.KV").c_str(), 0, 0), 0);
    fs::create_symlink("lists/cur.na", home.list());
    fs::create_symlink("data/AREAFILE.KV", home.kv());
    RunOptions o = OptionsFor(home);
    if (from_stdin) {
      o.args = {"/dev/stdin"};
      o.stdin_bytes = list;
    }
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(r.err.size() - SummaryLine(1).size()),
              SummaryLine(1));
    EXPECT_EQ(ReadFileBytes(home.dir / "data/AREAFILE.KV"),
              WithDescription(home.records, "New description"));
  }
}

// The sysop's own homes, where every account that can write the home can
// open its files: the board's home with its files, root's home with root's
// files, a home its group can write with files that group can read and
// write, and the board's home with files of root's in the board's group,
// which the board's account may write as a member of that group. Both
// programs run on each, as on a second name of a file that every writer
// could open, kept in a directory of root's.
TEST(WhoRunsIt, RootRunsOnHomesWhoseWritersCanOpenTheirFiles) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  struct HomeKind {
    const char* what;
    Ownership dir, files, list;
    bool linked;  // AREAFILE.KV a second name of a file kept elsewhere
  } kinds[] = {
      {"the board's home and files", {nobody, nogroup, 0755},
       {nobody, nogroup, 0644}, {nobody, nogroup, 0600}, false},
      {"root's home and files", {0, 0, 0755}, {0, 0, 0644}, {0, 0, 0600},
       false},
      {"a home its group may write, files that group may write",
       {0, nogroup, 02775}, {0, nogroup, 0660}, {0, nogroup, 0640}, false},
      {"the board's home, files of root's in its group",
       {nobody, nogroup, 0755}, {0, nogroup, 0660}, {0, nogroup, 0640}, false},
      {"a home its group may write, AREAFILE.KV a second name",
       {0, nogroup, 02775}, {0, nogroup, 0660}, {0, nogroup, 0640}, true},
  };
  for (const HomeKind& k : kinds) {
    SCOPED_TRACE(k.what);
    Home home;
    BuildHome(home, {{"AREA", "old"}}, ListLine("AREA", "New description"));
    TempDir elsewhere;
    if (k.linked) {
      fs::rename(home.kv(), elsewhere / "records");
      fs::create_hard_link(elsewhere / "records", home.kv());
    }
    OwnHome(home, k.dir, k.files, k.list);

    RunOptions o = OptionsFor(home);
    o.binary = PreviewPath();
    EXPECT_EQ(RunTool(o).status, 0);
    RunResult r = RunTool(OptionsFor(home));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              ConsoleUpTo(home, ProgressFound("AREA", "New description")) +
                  SummaryLine(1));
    EXPECT_EQ(ReadFileBytes(home.kv()),
              WithDescription(home.records, "New description"));
  }
}

// A set-user-ID or set-group-ID copy of either program refuses to run, in
// one line that names which it is, and before it opens anything: the list
// is a FIFO that nobody writes, on which an open would wait until the time
// limit, and the home is root's alone.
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
    EXPECT_EQ(r.err, std::string(c.program) + " will not run " +
                         (c.mode == 04755 ? "set-user-ID" : "set-group-ID") +
                         "\r\n");
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  }
}

// A copy of either program with file capabilities, run by another user,
// refuses to run as a set-user-ID copy does, saying that it has them,
// before it opens anything: with cap_dac_override it could open the
// root-only home, and would then wait on the list, a FIFO nobody writes.
TEST(WhoRunsIt, CopiesWithFileCapabilitiesRefuseToRun) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (const char* why = CannotActAsAnotherUser(nobody, nogroup))
    GTEST_SKIP() << why;
  // An emulated program gets its interpreter's rights, not its file's
  // capabilities, as it never sees its set-user-ID bit.
  if (const char* why = Unsupported(Needs::kSetIdProgram)) GTEST_SKIP() << why;
  if (const char* why = CannotRunAsAnotherUser()) GTEST_SKIP() << why;
  TempDir bin;
  ASSERT_EQ(chmod(bin.path.c_str(), 0755), 0);
  struct statvfs fs_flags;
  ASSERT_EQ(statvfs(bin.path.c_str(), &fs_flags), 0);
  if (fs_flags.f_flag & ST_NOSUID)
    GTEST_SKIP() << "the temporary directory is on a nosuid file system, "
                    "which ignores file capabilities";
  struct Copy {
    const char* program;
    std::string (*path)();
  } copies[] = {{"do_zoze", ToolPath}, {"do_zoze_preview", PreviewPath}};
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.program);
    const std::string copy = bin / c.program;
    fs::copy_file(c.path(), copy, fs::copy_options::overwrite_existing);
    const std::string setcap =
        "setcap cap_dac_override+ep '" + copy + "' 2>/dev/null";
    if (std::system(setcap.c_str()) != 0)
      GTEST_SKIP() << "setcap cannot give the copy capabilities here";
    Home home;
    BuildHome(home, {{"AREA", "old"}}, "");
    fs::remove(home.list());
    MakeFifo(home.list());

    RunOptions o = OptionsFor(home);
    o.binary = copy;
    o.time_limit_seconds = 10;
    RunResult r = RunTool(AsAnotherUser(o, nobody, nogroup));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.program) +
                         " will not run with file capabilities\r\n");
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  }
}

}  // namespace
