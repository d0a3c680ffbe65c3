/*
 * Holds one description of the programs under test and answers from it whatever depends on their
 * system. Tests set it through SetToolUnderTest, and the error numbers, skip reasons, launch
 * commands and install paths below read it afresh at each call. A launcher without the Windows
 * flag counts as emulation, so these two fields together tell the three kinds of build apart. What
 * the description can't say about a single program file is read from that file's ELF header.
 */
#include "tests/support/tool_system.h"

#include <fstream>

namespace {

ToolUnderTest& Tool() {
  // Built at the first call, so it is ready even for a caller that runs during static
  // initialization. The reference is mutable because SetToolUnderTest assigns through it.
  static ToolUnderTest tool = [] {
    ToolUnderTest t;
#ifdef _WIN32
    t.windows = true;
#endif
    return t;
  }();
  return tool;
}

bool Windows() { return Tool().windows; }

// What a program file's ELF header says of it: its class (EI_CLASS, 1 for
// a 32-bit program) and machine (e_machine), both 0 for a file that is no
// ELF program.
struct ElfHeader {
  int elf_class = 0;
  int machine = 0;
};

ElfHeader ReadElfHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Twenty bytes reach just to the end of e_machine, at offsets 18 and 19. In little-endian order
  // the bytes 3E 00 give 0x3E, or 62 (x86-64).
  unsigned char h[20] = {};
  // A missing file, or one shorter than 20 bytes, fails the read and gives the same zeros as a
  // wrong magic number.
  if (!file.read(reinterpret_cast<char*>(h), sizeof h) || h[0] != 0x7f ||
      h[1] != 'E' || h[2] != 'L' || h[3] != 'F')
    return {};
  // e_machine, in the order the header's EI_DATA names: 2 is big-endian.
  return {h[4], h[5] == 2 ? h[18] << 8 | h[19] : h[19] << 8 | h[18]};
}

}  // namespace

// Replaces the whole value in place, so a reference got earlier from TheToolUnderTest shows the
// new one.
void SetToolUnderTest(const ToolUnderTest& tool) { Tool() = tool; }

const ToolUnderTest& TheToolUnderTest() { return Tool(); }

bool ToolIsEmulated() { return !Windows() && !Tool().launcher.empty(); }

int ErrorNumber(SystemError e) {
  switch (e) {
    case SystemError::kNoSuchFile:
      return 2;
    case SystemError::kNegativeSeek:
      return Windows() ? 131 : 22;
    case SystemError::kClosedPipe:
      return Windows() ? 233 : 32;
    case SystemError::kClosedHandle:
      return Windows() ? 6 : 9;
  }
  return -1;
}

const char* Unsupported(Needs what) {
  // The emulation reasons come first, since the plain Linux branch below ends in nullptr. An
  // emulated 64-bit program has class 2 and passes this test.
  if (ToolIsEmulated() && what == Needs::kLimitMeetsAllocations &&
      ReadElfHeader(Tool().build_dir + "/do_zoze").elf_class == 1)
    return "qemu-user reserves a 32-bit program's whole address space as it "
           "starts it, so a limit set later never meets the program's "
           "allocations";
  if (ToolIsEmulated() && what == Needs::kSetIdProgram)
    return "qemu-user is started in the program's place, so the kernel "
           "never sees the copy's set-user-ID or set-group-ID bit";
  if (ToolIsEmulated() && what == Needs::kLimitFromTheStart)
    return "qemu-user maps the tool and itself in one process, and needs "
           "some 30 MiB more to load the tool than to run it; and a limit "
           "as low as the tool's first allocation needs makes qemu-user's "
           "own allocations fail too, before or after the tool's as it "
           "happens (GSlice: failed to allocate)";
  if (!Windows()) {
    if (what == Needs::kWindowsConsole)
      return "the Windows console is shown only by the Windows build";
    if (what == Needs::kNamedPipe)
      return "named pipes of Windows' kind are the Windows build's; on Linux "
             "a list comes through a FIFO";
    return nullptr;
  }
  // Only Windows programs get here. Without a default label, a compiler can warn of a new need
  // that has no case.
  switch (what) {
    case Needs::kAddressSpaceLimit:
    case Needs::kLimitFromTheStart:
    case Needs::kLimitMeetsAllocations:
      return "Wine reports the whole memory whatever the address-space limit";
    case Needs::kFifo:
      return "Wine opens a FIFO without waiting for its writer and may read "
             "its end at once, and Windows has no name for standard input";
    case Needs::kAnsiTerminal:
      return "the Windows build sets console attributes; Wine draws them";
    case Needs::kWindowsConsole:
    case Needs::kNamedPipe:
      return nullptr;
    case Needs::kFileSizeLimit:
      return "Windows has no file-size limit of the POSIX kind";
    case Needs::kPosixOwners:
    case Needs::kSetIdProgram:
      return "the Windows build has no rules for root's links and "
             "set-user-ID programs";
    case Needs::kLeaseAgainstTheTest:
      return "the Windows build keeps AREAFILE.KV to itself by its share "
             "mode, which Wine holds against Windows programs only, not "
             "against the test's Linux calls";
    case Needs::kWaitSeenInWrite:
      return "Wine waits for a full pipe or terminal in its server, not in "
             "write(2), so where the run waits cannot be seen (the unit "
             "tests break such a write on Windows)";
  }
  return "unknown need";
}

int FailedSyncNumber(int err) {
  // Linux's numbers, written out: this file is built for Windows too.
  constexpr int kEio = 5, kEnospc = 28, kEdquot = 122;
  // A full disk is settled before the systems part. After that, 122 gives 101 on Linux but 31 on
  // Windows, and 5 stays 5 on Linux but becomes 21 on Windows.
  if (err == kEnospc) return 101;
  if (!Windows()) return err == kEdquot ? 101 : err;
  if (err == kEdquot) return 31;  // ERROR_GEN_FAILURE
  if (err == kEio) return 21;     // ERROR_NOT_READY
  return -1;
}

bool EnvironmentNamesIgnoreCase() { return Windows(); }

bool MachineCodePageFollowsLocale() { return Windows(); }

bool SlashQuestionShowsHelp() { return Windows(); }

int ElfMachine(const std::string& path) { return ReadElfHeader(path).machine; }

const char* ReportLineEnd() { return Windows() ? "\r\n" : "\n"; }

std::vector<std::string> LaunchCommand(const std::string& binary,
                                       const std::string& locale) {
  // Read once, from the running test program itself, whose machine stands for the host's.
  static const int kHostMachine = ElfMachine("/proc/self/exe");
  const int machine = ElfMachine(binary);
  // The length check keeps size() - 4 from wrapping round on a short name.
  const bool windows_program =
      binary.size() > 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
  // Filled with a copy of the launcher, so changing the locale leaves the shared description as it
  // was.
  std::vector<std::string> command;
  // An ELF file is judged by its machine alone, whatever its name; the .exe ending counts only
  // where no machine was read.
  if (machine != 0 ? machine != kHostMachine : windows_program)
    command = Tool().launcher;
  // Wine's launcher sets the locale with env(1) words such as LC_ALL=C.UTF-8.
  if (!locale.empty())
    for (std::string& word : command)
      if (word.rfind("LC_ALL=", 0) == 0) word = "LC_ALL=" + locale;
  // The program comes last, so a caller can append its arguments directly.
  command.push_back(binary);
  return command;
}

std::string InstalledProgram(const std::string& prefix,
                             const std::string& name) {
  return Windows() ? prefix + "/" + name + ".exe" : prefix + "/bin/" + name;
}

std::string InstalledManualPage(const std::string& prefix,
                                const std::string& name) {
  return prefix + "/share/man/man1/" + name + ".1";
}

bool ManualPagesInstalled() { return !Windows(); }

std::string MadeManualFile(const std::string& name) {
  return Tool().build_dir + "/manual/" + name;
}
