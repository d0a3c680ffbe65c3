// The interpreter that the kernel starts for each program of an emulated
// build that the end-to-end tests run; binfmt_interpreter.sh registers it
// with binfmt_misc, flags F, P and C. The kernel hands it
//
//   argv[1]      the program's path, as execve was given it
//   argv[2]      the argv[0] the program was started with (P)
//   argv[3] ...  the program's arguments
//
// with the program open on the descriptor AT_EXECFD and the credentials
// that the program's own file gives (C), so a set-user-ID copy runs as its
// owner. It runs the program under qemu-user, the launcher the build gave
// (with the target's libraries), from that descriptor: the owner of a
// set-user-ID copy may not be able to reach it by its path.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/launcher_words.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("zoze_qemu_interpreter: binfmt_misc starts this, with flags P and C\n",
          stderr);
    return 126;
  }
  std::string program = argv[1];
  errno = 0;
  unsigned long execfd = getauxval(AT_EXECFD);
  if (execfd != 0 || errno != ENOENT) {
    int fd = static_cast<int>(execfd);
    // A program started without one of its standard descriptors must find
    // it closed, as it would on the target, so the file moves off them.
    if (fd <= 2) {
      int moved = fcntl(fd, F_DUPFD, 3);
      if (moved < 0) {
        perror("zoze_qemu_interpreter: dup");
        return 126;
      }
      close(fd);
      fd = moved;
    }
    program = "/proc/self/fd/" + std::to_string(fd);
  }

  std::vector<std::string> args = LauncherWords(DO_ZOZE_TOOL_LAUNCHER);
  args.insert(args.end(), {"-0", argv[2], program});
  args.insert(args.end(), argv + 3, argv + argc);
  std::vector<char*> exec_args;
  for (std::string& a : args) exec_args.push_back(a.data());
  exec_args.push_back(nullptr);
  execv(exec_args[0], exec_args.data());
  perror("zoze_qemu_interpreter: qemu-user");
  return 127;
}
