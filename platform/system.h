// What differs from one system to the next, behind one interface: start and
// exit, the stop, the environment and the command line, the memory query,
// files, and the console. Each system implements all of it in one file,
// system_posix.cc (root's walk in root_walk_posix.cc beside it) and
// system_windows.cc; the rest of platform/ is the same everywhere and is
// built on this header alone.
//
// These calls report and never end the run: 0 or the system's error code
// (errno; GetLastError), or one of the values below, and the caller decides
// what a failure means. A handle is the system's own (a descriptor, a
// HANDLE) held as an integer.
#ifndef DO_ZOZE_PLATFORM_SYSTEM_H_
#define DO_ZOZE_PLATFORM_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr intptr_t kNoFile = -1;
// Another program has the file (SysOpenAlone, SysHoldLock).
constexpr int kInUse = -1;
// A call that waited and was cut short by a signal (POSIX) or by the
// break's cancel (Windows): the caller asks PollStop (run.h) and, where no
// stop ends the run, makes the call again. Only the calls that can wait
// give it: a stream's open, read and write.
constexpr int kInterrupted = -2;
// A write that put down nothing and gave no error.
constexpr int kWroteNothing = -3;

// ---- Start and exit ----

// What only the system does, first thing in the run. Standard input, output
// and error stay closed if they were, but their numbers (handle values) are
// never given to a file the tool opens. The stop's handlers go in (below);
// Windows honours Ctrl-C also where the caller turned it off. POSIX ignores
// SIGPIPE and SIGXFSZ, so that a closed console shows as EPIPE and a
// file-size limit as EFBIG, and reads the file-size limit (SysSizeLimit).
// The command line is kept for ArgCount and Arg: main's on POSIX, the wide
// one on Windows, whose narrow argv has lost what the ANSI code page lacks.
void SysStart(int argc, char** argv);

// Ends the process with `status` at once, flushing nothing: POSIX keeps its
// low eight bits (_exit), Windows the whole number (ExitProcess).
[[noreturn]] void SysExit(int status);

// ---- The stop ----

// The stop the run has been asked for; the first reason stays. Set by the
// handlers alone: Ctrl-C (SIGINT; CTRL_C_EVENT and CTRL_BREAK_EVENT, on a
// thread of their own on Windows) and, on POSIX, the lease's signal
// (SysOpenAlone). From the first request on, a call that waits is cut
// short (kInterrupted) within 10 ms, also one begun just after the stop was
// looked at: on POSIX by a timer made at the start and armed by the first
// handler, which repeats SIGURG, a signal that does nothing else; on
// Windows by the handler's thread, which cancels the main thread's waiting
// call every 10 ms (CancelSynchronousIo). Any other signal that cuts such
// a call short gives kInterrupted too; the calls that cannot wait make an
// interrupted call again themselves. PollStop (run.h) alone looks here.
enum class StopReason { kNone, kBreak, kLeaseLost };
StopReason SysStop();

// ---- Environment, command line, rights, memory ----

// The value of the variable whose name equals `name` upper-cased (a to z),
// byte for byte, as UTF-8 (Windows reads the wide environment); empty when
// there is none.
std::string GetEnv(std::string_view name);
// The number of arguments after the program name, and argument n
// (1-based), whole, as UTF-8; empty beyond ArgCount.
int ArgCount();
std::string_view Arg(int n);
// Whether "/?" is how the system's users ask a program for its help: so on
// Windows; on POSIX it is a file name like any other.
bool SlashQuestionAsksForHelp();

// What gave the program rights its user does not have at its start, in the
// words of the refusal: "set-user-ID", "set-group-ID" or "set-user-ID and
// set-group-ID" (the real and the effective user, or group, differ), or, on
// Linux, "with file capabilities" (the kernel's AT_SECURE while the ids are
// the user's own). nullptr when nothing did; always on Windows.
const char* RightsNotOwn();

// The largest block the process can still get, capped at 2,147,483,647.
// POSIX: what is left under a finite address-space limit (ulimit -v,
// prlimit --as), so that a real shortage is seen before allocating;
// Windows: the least of the commit and the address space still free.
int32_t MaxAvail();

// ---- Files ----

enum class FileAccess {
  kUpdate,   // an existing regular file, opened to be read and written
  kInspect,  // an existing regular file, opened to be read only
  kStream,   // any existing readable file but a directory, read only
};

// Opens the file named `name` (the tool's form of the name, used whole):
// 0 and the handle, or the error code and kNoFile.
//
// kUpdate and kInspect take regular files only (a link to one is fine; on
// Windows, files on a disk). A FIFO, a device or a socket fails with the
// code for an operation the file does not support (EOPNOTSUPP,
// ERROR_NOT_SUPPORTED): it is opened so that even a FIFO cannot block, and
// refused before anything reads it, since a FIFO would hang the index read
// and a device would swallow the rewrites. A directory fails for every
// access (EISDIR, ERROR_ACCESS_DENIED). kUpdate refuses a read-only file
// (no write bit; the read-only attribute) for every user, root too. kStream
// takes FIFOs and devices, so a list can be piped in; its open of a FIFO
// waits for the writer, and may give kInterrupted. A list that is the file
// opened alone is read without meeting what keeps it the tool's alone: on
// POSIX through a duplicate of its descriptor, from its start.
//
// POSIX: every backslash becomes '/'. Where no entry has the name exactly,
// its last component is looked for in its directory without regard to ASCII
// case: exactly one match is opened, none or several is ENOENT; the
// directories on the way must match exactly. For root, every name is
// walked by the rules of root_walk_posix.h. Windows: the name goes to
// CreateFileW as its UTF-16 form (ERROR_INVALID_NAME for a NUL or bytes that
// are not UTF-8), with every share flag, so that another program may read,
// write, rename or delete the file meanwhile.
int SysOpen(intptr_t& handle, std::string_view name, FileAccess access);

// SysOpen for kUpdate, and the file is then the tool's alone until it is
// closed. One such file at a time. POSIX: a write lease, after F_SETSIG
// names SIGIO with a handler; another process that opens or truncates the
// file waits until the tool has ended, and the stop is asked for
// (kLeaseLost). Where the kernel gives no lease (neither root nor the
// owner, a file system without leases) the file is opened all the same.
// Windows: the share mode FILE_SHARE_READ alone, which also keeps the file
// from being renamed or deleted. kInUse when another program has the file
// open (for writing, on Windows).
int SysOpenAlone(intptr_t& handle, std::string_view name);
// Whether the name the file alone was opened by (after the letter-case
// lookup) still leads to it, by device and inode; true with none open, and
// always on Windows, where the share mode keeps it from being renamed.
bool SysAloneStillNamed();

// Whether `name` leads to the file `handle` holds, by another name or a
// link: looked at without opening the file to read or write it, so that no
// lease is broken and no share mode met.
bool SysSameFile(intptr_t handle, std::string_view name);

// Takes an advisory lock on the open file without waiting and holds it
// until the process ends, `handle` closed or not: exclusive, or shared. 0
// also where the file system gives no such lock; kInUse when another
// program's lock keeps this one out. POSIX: flock on a duplicate of the
// descriptor. Windows takes none (the share modes keep a second writer
// out).
int SysHoldLock(intptr_t handle, bool exclusive);

// One read of up to n bytes from where the file stands: `got` 0 at the
// end, also of a pipe whose writer has gone (on Windows also a named pipe's
// server that disconnected, its unflushed bytes lost unseen). kInterrupted
// when a wait for a pipe or a terminal was cut short.
int SysReadSome(intptr_t handle, void* buf, size_t n, size_t& got);
// One read of up to n bytes at `offset` from the start, wherever the file
// stands: `got` 0 at or beyond the end. A negative offset is refused as a
// seek to it is (EINVAL, ERROR_NEGATIVE_SEEK).
int SysReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
              size_t& got);
// One write of up to n bytes at `offset`, `put` the count stored; a
// negative offset as for SysReadAt. No stop cuts it short: a record being
// written is always finished.
int SysWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
               size_t& put);
// One write of up to n bytes to a stream (the console, standard output),
// `put` the count. kInterrupted when a wait (a full pipe, a stopped
// terminal) was cut short. A Windows console screen takes the UTF-8 as its
// characters (WriteConsoleW), all of them; after a failure `put` is 0,
// however many went.
int SysWrite(intptr_t handle, const void* buf, size_t n, size_t& put);
// The file's size. POSIX asks by an lseek to the end, a fraction of an
// fstat's cost, so that the position SysReadSome goes on from moves.
int SysSize(intptr_t handle, int64_t& size);
// The largest size this process may give a file: RLIMIT_FSIZE as it stood
// at SysStart, INT64_MAX without one and on Windows. A limit lowered later
// is met by the kernel, as a short write or EFBIG.
int64_t SysSizeLimit();
// Puts what was written down on the storage (fdatasync, FlushFileBuffers).
int SysFlush(intptr_t handle);
int SysClose(intptr_t handle);

// Whether a failed write's code says the storage is full, or a file-size
// limit met: ENOSPC, EDQUOT, EFBIG; ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL.
bool SysFullDisk(int code);
// The code for a failed write that gave none of its own: EIO,
// ERROR_WRITE_FAULT.
extern const int kWriteFault;
// The line end of a text file, as the system's own end theirs: LF, CR LF.
extern const std::string_view kOutLineEnd;

intptr_t SysStandardOutput();
intptr_t SysStandardError();

// ---- The console ----

enum class ConsoleKind {
  kPlain,     // a file, a pipe, a terminal with TERM unset or dumb
  kTerminal,  // a POSIX terminal: it takes ANSI escapes
  kScreen,    // a Windows console screen buffer: attributes by its calls
};
// Makes `handle` (standard error, in the programs) the console, and finds
// what it is.
void SysConsoleStart(intptr_t handle);
intptr_t SysConsole();
ConsoleKind SysConsoleKind();
// kScreen's own calls: the PC attribute as it is; the screen buffer filled
// with spaces in the current attribute, the cursor at the top left; the
// attribute the console had at the start given back, if one was set.
// Elsewhere they do nothing.
int SysScreenAttribute(uint8_t attr);
int SysScreenClear();
void SysScreenRestore();

// The machine's own DOS code page (GetOEMCP), or 0 on POSIX, which keeps
// none: its terminals show Unicode, and lists come from DOS machines of
// every kind.
int SysOemCodePage();

// ---- For the unit tests ----

// The one call under SysFlush, which no file system here fails on demand:
// a test puts one that fails in its place. Returns the one before.
using FlushCall = int (*)(intptr_t handle);
FlushCall SetFlushCall(FlushCall call);

// POSIX, under MaxAvail: what is left under an address-space limit of
// `limit` bytes when the process maps `mapped` (-1: not known, so all of
// the limit), in whole pages less the allocator's three words, capped at
// 2,147,483,647 and never below 0.
int32_t LargestFreeBlockUnder(int64_t limit, int64_t mapped,
                              int64_t page_size);
// Windows, under MaxAvail: the least of the cap, the commit still
// available and the address space still free.
int32_t LargestFreeBlock(uint64_t avail_page_file, uint64_t avail_virtual);
// Windows: the command line split by the C runtime's documented rules
// (blanks outside quotes separate; 2n backslashes before a quote are n and
// the quote toggles, 2n+1 are n and a literal quote; two quotes inside a
// quoted part are one); the program name ends at the first blank outside
// quotes and keeps its backslashes. Never empty.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

#endif  // DO_ZOZE_PLATFORM_SYSTEM_H_
