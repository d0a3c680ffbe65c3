/*
 * Lets a test running as root hand files to the account nobody and run programs as it. The checks
 * come first: CannotActAsAnotherUser fills in the ids that GiveDirTo and AsAnotherUser take, and
 * CannotRunAsAnotherUser looks for the setpriv that AsAnotherUser puts in front of the command.
 */
#include "tests/support/another_user_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "tests/support/tool_system.h"

namespace {

const char kSetpriv[] = "/usr/bin/setpriv";

}  // namespace

const char* CannotActAsAnotherUser(uid_t& uid, gid_t& gid) {
  if (const char* why = Unsupported(Needs::kPosixOwners)) return why;
  if (geteuid() != 0) return "setting up files of another user needs root";
  const struct passwd* pw = getpwnam("nobody");
  // Id 0 is turned down, since files given to it would still be root's.
  if (!pw || pw->pw_uid == 0 || pw->pw_gid == 0)
    return "no user nobody with a group of its own";
  uid = pw->pw_uid;
  gid = pw->pw_gid;
  return nullptr;
}

const char* CannotRunAsAnotherUser() {
  if (access(kSetpriv, X_OK) != 0)
    return "no setpriv to run a program as another user";
  return nullptr;
}

void GiveDirTo(const std::string& dir, uid_t uid, gid_t gid) {
  ASSERT_EQ(chown(dir.c_str(), uid, gid), 0) << dir;
  // One level only: names inside a subdirectory keep their owner.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    ASSERT_EQ(lchown(e.path().c_str(), uid, gid), 0) << e.path();
}

RunOptions AsAnotherUser(RunOptions o, uid_t uid, gid_t gid) {
  std::vector<std::string> args = {"--reuid=" + std::to_string(uid),
                                   "--regid=" + std::to_string(gid),
                                   "--clear-groups"};
  // Setpriv's options must precede the program's words; o.args goes last.
  for (const std::string& word :
       LaunchCommand(o.binary.empty() ? ToolPath() : o.binary))
    args.push_back(word);
  args.insert(args.end(), o.args.begin(), o.args.end());
  o.binary = kSetpriv;
  o.args = std::move(args);
  return o;
}
