// The end-to-end tests' main: GoogleTest's, and then the programs under
// test, which its command line names (a cross build's ctest gives them):
//
//   --build-dir=DIR     the build tree that holds do_zoze and do_zoze_preview
//                       (default: the one this program was built in)
//   --system=windows    they are Windows programs (default: linux)
//   --launcher=WORD     one word of the command that starts them, in order:
//                       Wine with its environment, or qemu-user with its
//                       options (default: none, they run as they are)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/tool_system.h"

namespace {

// Whether `arg` is `flag`=VALUE; `value` then holds VALUE.
bool TakeFlag(const char* arg, const char* flag, std::string& value) {
  const size_t n = std::strlen(flag);
  if (std::strncmp(arg, flag, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ToolUnderTest tool;
  tool.build_dir = DO_ZOZE_BUILD_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    if (TakeFlag(argv[i], "--build-dir", value)) {
      tool.build_dir = value;
    } else if (TakeFlag(argv[i], "--system", value) &&
               (value == "linux" || value == "windows")) {
      tool.windows = value == "windows";
    } else if (TakeFlag(argv[i], "--launcher", value)) {
      tool.launcher.push_back(value);
    } else {
      std::fprintf(stderr,
                   "%s: unknown argument %s (--build-dir=DIR, "
                   "--system=linux|windows, --launcher=WORD)\n",
                   argv[0], argv[i]);
      return 2;
    }
  }
  SetToolUnderTest(tool);
  return RUN_ALL_TESTS();
}
