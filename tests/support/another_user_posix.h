// Acting as another user than root, for the end-to-end tests of what root
// may do with the files of other accounts and what runs as them: the
// account nobody, which owns what a test gives it and runs the programs
// through setpriv(1).
#ifndef DO_ZOZE_TESTS_SUPPORT_ANOTHER_USER_POSIX_H_
#define DO_ZOZE_TESTS_SUPPORT_ANOTHER_USER_POSIX_H_

#include <sys/types.h>

#include <string>

#include "tests/support/tool_runner.h"

// Why the test cannot act as another user, or nullptr: `uid` and `gid` then
// hold nobody's ids, as the account database gives them.
const char* CannotActAsAnotherUser(uid_t& uid, gid_t& gid);

// Why the test cannot run a program as another user (no setpriv), or
// nullptr.
const char* CannotRunAsAnotherUser();

// `dir` and every name in it given to `uid` and `gid`; a link itself, not
// what it leads to.
void GiveDirTo(const std::string& dir, uid_t uid, gid_t gid);

// `o` run as `uid` and `gid`, without supplementary groups: setpriv's words
// ahead of the program's command line.
RunOptions AsAnotherUser(RunOptions o, uid_t uid, gid_t gid);

#endif  // DO_ZOZE_TESTS_SUPPORT_ANOTHER_USER_POSIX_H_
