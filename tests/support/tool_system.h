// The system the tool under test was built for, and everything the tests
// must expect differently because of it.
//
// The end-to-end tests are Linux programs. They run the Linux build of the
// tool; built from the Windows build, do_zoze.exe under Wine; built from a
// Linux build for another machine, its do_zoze, which the kernel runs under
// qemu-user. The unit tests run where they were built. The differences a test sees are all
// here, so that the tests themselves state one behaviour.
#ifndef DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_
#define DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_

#include <string>
#include <vector>

// Failures whose number is the system's own.
enum class SystemError {
  kNoSuchFile,    // ENOENT 2, ERROR_FILE_NOT_FOUND 2
  kNegativeSeek,  // EINVAL 22, ERROR_NEGATIVE_SEEK 131
  kClosedPipe,    // EPIPE 32, ERROR_NO_DATA 233
  kClosedHandle,  // EBADF 9, ERROR_INVALID_HANDLE 6
};
int ErrorNumber(SystemError e);

// What some tests need from the system under the tool.
enum class Needs {
  kAddressSpaceLimit,  // an address-space limit the tool sees (ulimit -v)
  kLimitFromTheStart,  // ... one that holds it from its start, however low
  kFifo,               // a FIFO or /dev/stdin opened by name, read as on Linux
  kAnsiTerminal,       // the tool writes SGR sequences to a terminal itself
  kWindowsConsole,     // a Windows console on a terminal, as Wine shows it
  kFileSizeLimit,      // a file-size limit the tool sees (ulimit -f)
  kPosixOwners,        // rules for root and set-user-ID on file owners
  kWaitSeenInWrite,    // a write that waits shows as the tool's write(2)
};
// Why the tool under test cannot be tested for `what`, or nullptr when it
// can. A test that gets a reason skips with it.
const char* Unsupported(Needs what);

// Why the programs under test may be unable to start here, or nullptr
// where only a fault would stop them: an emulated build's start only where
// the kernel runs them under qemu-user, through a binfmt_misc entry that
// the tests register when they run as root.
const char* WhyTheProgramsMayNotStart();

// The number a run reports when the flush of AREAFILE.KV fails with the
// Linux errno `err`, which the tests make fdatasync and fsync return: a full
// disk is 101 for both builds, and under Wine other errors arrive as the
// Win32 codes Wine turns them into.
int FailedSyncNumber(int err);

// Whether the environment's names ignore letter case, as on Windows.
bool EnvironmentNamesIgnoreCase();

// Whether the preview takes "/?" for --help, as Windows programs do.
bool SlashQuestionShowsHelp();

// The command line that runs `binary`: a Windows program (.exe) through the
// launcher the build gave (Wine), anything else as it is. A `locale` that
// is not empty replaces the launcher's LC_ALL setting, if it has one.
std::vector<std::string> LaunchCommand(const std::string& binary,
                                       const std::string& locale = "");

// Whether the program's default code page is the machine's, which Wine
// derives from the locale; else it is 437 whatever the locale.
bool MachineCodePageFollowsLocale();

// Where an install under `prefix` puts the program `name` and its manual
// page. The page is installed as its source, compressed with gzip, on
// Linux, and as formatted text on Windows, which has no man.
std::string InstalledProgram(const std::string& prefix, const std::string& name);
std::string InstalledManualPage(const std::string& prefix,
                                const std::string& name);
bool ManualPagesInstalledAsSource();

#endif  // DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_
