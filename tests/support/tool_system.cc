#include "tests/support/tool_system.h"

#include "tests/support/launcher_words.h"

// DO_ZOZE_TOOL_WINDOWS and DO_ZOZE_TOOL_LAUNCHER come from
// tests/CMakeLists.txt: 1 and the launcher's words, separated by '|', when
// the tool under test is the Windows build. DO_ZOZE_TOOL_EMULATED is 1 when
// it is a Linux build for another machine, which the kernel runs under
// qemu-user.
namespace {

constexpr bool kWindows = DO_ZOZE_TOOL_WINDOWS;
constexpr bool kEmulated = DO_ZOZE_TOOL_EMULATED;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int ErrorNumber(SystemError e) {
  switch (e) {
    case SystemError::kNoSuchFile:
      return 2;
    case SystemError::kNegativeSeek:
      return kWindows ? 131 : 22;
    case SystemError::kClosedPipe:
      return kWindows ? 233 : 32;
    case SystemError::kClosedHandle:
      return kWindows ? 6 : 9;
  }
  return -1;
}

const char* Unsupported(Needs what) {
  if (kEmulated && what == Needs::kLimitFromTheStart)
    return "qemu-user maps the tool and itself in one process, and needs "
           "some 30 MiB more to load the tool than to run it; and a limit "
           "as low as the tool's first allocation needs makes qemu-user's "
           "own allocations fail too, before or after the tool's as it "
           "happens (GSlice: failed to allocate)";
  if (!kWindows) {
    if (what == Needs::kWindowsConsole)
      return "the Windows console is shown only by the Windows build";
    return nullptr;
  }
  switch (what) {
    case Needs::kAddressSpaceLimit:
    case Needs::kLimitFromTheStart:
      return "Wine reports the whole memory whatever the address-space limit";
    case Needs::kFifo:
      return "Wine opens a FIFO without waiting for its writer and may read "
             "its end at once, and Windows has no name for standard input";
    case Needs::kAnsiTerminal:
      return "the Windows build sets console attributes; Wine draws them";
    case Needs::kWindowsConsole:
      return nullptr;
    case Needs::kFileSizeLimit:
      return "Windows has no file-size limit of the POSIX kind";
    case Needs::kPosixOwners:
      return "the Windows build has no rules for root's links and "
             "set-user-ID programs";
    case Needs::kWaitSeenInWrite:
      return "Wine waits for a full pipe or terminal in its server, not in "
             "write(2), so where the run waits cannot be seen (the unit "
             "tests break such a write on Windows)";
  }
  return "unknown need";
}

const char* WhyTheProgramsMayNotStart() {
  if (!kEmulated) return nullptr;
  return "the kernel does not run the target's programs here: registering "
         "qemu-user for them with binfmt_misc takes root (run ctest as "
         "root, or install qemu-user-binfmt and the target's C and C++ "
         "libraries)";
}

int FailedSyncNumber(int err) {
  // Linux's numbers, written out: this file is built for Windows too.
  constexpr int kEio = 5, kEnospc = 28, kEdquot = 122;
  if (err == kEnospc) return 101;
  if (!kWindows) return err == kEdquot ? 101 : err;
  if (err == kEdquot) return 31;  // ERROR_GEN_FAILURE
  if (err == kEio) return 21;     // ERROR_NOT_READY
  return -1;
}

bool EnvironmentNamesIgnoreCase() { return kWindows; }

bool MachineCodePageFollowsLocale() { return kWindows; }

bool SlashQuestionShowsHelp() { return kWindows; }

std::vector<std::string> LaunchCommand(const std::string& binary,
                                       const std::string& locale) {
  std::vector<std::string> command;
  if (EndsWith(binary, ".exe")) command = LauncherWords(DO_ZOZE_TOOL_LAUNCHER);
  // The launcher sets the locale with env(1) words such as LC_ALL=C.UTF-8.
  if (!locale.empty())
    for (std::string& word : command)
      if (word.rfind("LC_ALL=", 0) == 0) word = "LC_ALL=" + locale;
  command.push_back(binary);
  return command;
}

std::string InstalledProgram(const std::string& prefix,
                             const std::string& name) {
  return kWindows ? prefix + "/" + name + ".exe" : prefix + "/bin/" + name;
}

std::string InstalledManualPage(const std::string& prefix,
                                const std::string& name) {
  return kWindows ? prefix + "/" + name + ".txt"
                  : prefix + "/share/man/man1/" + name + ".1.gz";
}

bool ManualPagesInstalledAsSource() { return !kWindows; }
