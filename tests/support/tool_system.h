// The system the tool under test was built for, and everything the tests
// must expect differently because of it.
//
// The end-to-end tests are one Linux program, built natively, that runs the
// programs of any build: its own, the Windows build's under Wine, or a
// Linux build's for another machine under qemu-user. Its command line says
// which (tests/e2e/main.cc). The unit tests run where they were built, and
// see the system they were built for. The differences a test sees are all
// here, so that the tests themselves state one behaviour.
#ifndef DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_
#define DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_

#include <string>
#include <vector>

// The programs under test and how they are started.
struct ToolUnderTest {
  std::string build_dir;  // the build tree that holds do_zoze and the preview
  bool windows = false;   // they are Windows programs (.exe)
  // The words that start a program of that build ahead of its own: Wine
  // with its environment, or qemu-user with its options. None: the
  // programs run here as they are.
  std::vector<std::string> launcher;
};
// Set once, before any test runs; until then the programs are this
// build's own, for the system it was built for.
void SetToolUnderTest(const ToolUnderTest& tool);
const ToolUnderTest& TheToolUnderTest();

// Whether the programs under test are Linux programs for another machine,
// which qemu-user runs here: the kernel then sees qemu-user's process.
bool ToolIsEmulated();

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
  kLimitMeetsAllocations,  // ... one set on the running tool that its
                           // later allocations meet
  kFifo,               // a FIFO or /dev/stdin opened by name, read as on Linux
  kNamedPipe,          // a Windows named pipe (ListPipeServerPath)
  kAnsiTerminal,       // the tool writes SGR sequences to a terminal itself
  kWindowsConsole,     // a Windows console on a terminal, as Wine shows it
  kFileSizeLimit,      // a file-size limit the tool sees (ulimit -f)
  kPosixOwners,        // rules for root and set-user-ID on file owners
  kSetIdProgram,       // a set-user-ID copy that the kernel starts as such
  // AREAFILE.KV kept the tool's alone against the test's own processes:
  // Linux's lease, and the check that the name still leads to the file
  kLeaseAgainstTheTest,
  kWaitSeenInWrite,    // a write that waits shows as the tool's write(2)
};
// Why the tool under test cannot be tested for `what`, or nullptr when it
// can. A test that gets a reason skips with it.
const char* Unsupported(Needs what);

// The number a run reports when the flush of AREAFILE.KV fails with the
// Linux errno `err`, which the tests make fdatasync and fsync return: a full
// disk is 101 for both builds, and under Wine other errors arrive as the
// Win32 codes Wine turns them into.
int FailedSyncNumber(int err);

// Whether the environment's names ignore letter case, as on Windows.
bool EnvironmentNamesIgnoreCase();

// Whether the preview takes "/?" for --help, as Windows programs do.
bool SlashQuestionShowsHelp();

// The line end of the preview's report: CR LF from a Windows program, as
// Windows text files end their lines; LF elsewhere.
const char* ReportLineEnd();

// The machine a program file is built for (its ELF header's e_machine),
// or 0 for a file that is no ELF program: a Windows program, a script.
int ElfMachine(const std::string& path);

// The command line that runs `binary`: a Linux program for another machine
// or a Windows program (.exe) through the launcher of the programs under
// test, anything else (this machine's programs and scripts) as it is. A
// `locale` that is not empty replaces the launcher's LC_ALL setting, if it
// has one.
std::vector<std::string> LaunchCommand(const std::string& binary,
                                       const std::string& locale = "");

// Whether the program's default code page is the machine's, which Wine
// derives from the locale; else it is 437 whatever the locale.
bool MachineCodePageFollowsLocale();

// Where an install under `prefix` puts the program `name` and its manual
// page. The page is installed on Linux alone, as the build made it (the
// packages compress it); Windows, which has no man, gets README.txt.
std::string InstalledProgram(const std::string& prefix, const std::string& name);
std::string InstalledManualPage(const std::string& prefix,
                                const std::string& name);
bool ManualPagesInstalled();

// What the build under test made of the manual's sources: "do_zoze.1",
// "do_zoze_preview.1" or "README.txt".
std::string MadeManualFile(const std::string& name);

#endif  // DO_ZOZE_TESTS_SUPPORT_TOOL_SYSTEM_H_
