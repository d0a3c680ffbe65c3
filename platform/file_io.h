// The system's file calls under block files and text files: the one place
// where they differ from system to system. Handles are the system's own
// (a descriptor, a HANDLE) held as an integer; -1 is no file.
//
// Every call but FileOpen ends the run through the error report when it
// fails, naming the file by `label`.
#ifndef DO_ZOZE_PLATFORM_FILE_IO_H_
#define DO_ZOZE_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr intptr_t kNoFile = -1;

enum class FileAccess {
  kUpdate,   // an existing regular file, opened to be read and written
  kInspect,  // an existing regular file, opened to be read only
  kStream,   // any existing readable file but a directory, read only
};

// Opens the file named `name` (the tool's form of the name). 0 and the
// handle in `handle`, or the system's error code and `handle` kNoFile.
//
// kUpdate and kInspect take regular files only (a link to one is fine; on
// Windows, files on a disk). A FIFO, a device or a socket fails with the
// system's code for an operation the file does not support (EOPNOTSUPP on
// POSIX, ERROR_NOT_SUPPORTED on Windows); it is opened so that even a FIFO
// cannot block, and refused before anything reads it, since a FIFO would
// hang the index read and a device would swallow the rewrites. A directory
// fails for every access (EISDIR on POSIX, ERROR_ACCESS_DENIED on Windows).
// kUpdate refuses a read-only file (no write bit on POSIX, the read-only
// attribute on Windows) for every user. kStream takes FIFOs and devices too,
// so a list can be piped in; a list that is the file opened alone
// (FileOpenAlone) is read without meeting what keeps it the tool's alone
// (on POSIX, through a duplicate of its descriptor). On Windows every share
// flag is given, so that another program may read, write, rename or delete
// the file meanwhile.
int FileOpen(intptr_t& handle, std::string_view name, FileAccess access);

// Whether `name` (the tool's form of a name) leads to the file that
// `handle` holds, by another name or a link: looked at without opening the
// file to read or write it, so that no lease is broken and no share mode
// met. False where it leads nowhere, or to another file.
bool FileIsNamed(intptr_t handle, std::string_view name);

// What FileOpenAlone gives when another program has the file open.
constexpr int kFileInUse = -1;

// FileOpen for kUpdate, and the file is then the tool's alone until it is
// closed: no other program can write or shorten it meanwhile. One such file
// at a time; `label` names it in the reports of FileEndAloneLost.
//
// POSIX: a write lease (platform/file_lease_posix.h). Another process that
// opens or truncates the file waits until the tool has ended, and
// FileAloneLost tells the tool to stop. Where the kernel gives no lease
// (neither root nor the file's owner, a file system without leases) the
// file is opened all the same, guarded only by the checks of the block
// writes. Windows: the share mode FILE_SHARE_READ alone, which also keeps
// the file from being renamed or deleted. kFileInUse when another program
// has the file open (for writing, on Windows) and so keeps it from being
// the tool's alone.
int FileOpenAlone(intptr_t& handle, std::string_view name, const char* label);
// Whether another program has asked for the file opened alone since (POSIX:
// the lease's signal has come; never on Windows, where the share mode keeps
// it out). Such a file gets no further write.
bool FileAloneLost();
// Ends the run for that: what was written is flushed, then error 101 at
// "lease" of the file.
[[noreturn]] void FileEndAloneLost();
// Whether the name the file alone was opened by (after the letter-case
// lookup) still leads to it: the same device and inode. Always on Windows,
// where the share mode keeps the file from being renamed.
bool FileAloneStillNamed();

// Takes an advisory lock on the open file `handle` without waiting, and
// holds it until the process ends, also after `handle` is closed:
// exclusive for the program that writes the area files, shared for one
// that only reads them, so that neither opens AREAFILE.KV while the other
// has it. kFileInUse when another program holds a lock that keeps this one
// out; 0 when the lock is held, and also when the file system gives no
// such lock, so that the run goes on without it. POSIX: flock on a
// duplicate of the descriptor. Windows takes none (the share modes already
// keep a second writer out) and gives 0.
int FileHoldLock(intptr_t handle, bool exclusive);

// One read of up to n bytes; the count, 0 at the end of the file, and of a
// pipe whose writer has gone (on Windows also a named pipe's server that
// disconnected: what it had not flushed is lost, and nothing tells). A
// keyboard break ends the run here too ("^C" CR LF, status 255), also while
// the read waits for a pipe or a terminal that sends nothing.
size_t FileReadSome(intptr_t handle, void* buf, size_t n, const char* label);
// Writes all n bytes; a short write or a full disk is error 101.
void FileWriteAll(intptr_t handle, const void* buf, size_t n,
                  const char* label);
// The same, but a failure is only told (false), never reported: for the
// error report itself, which has nowhere left to go. Needs no heap.
bool FileTryWriteAll(intptr_t handle, const void* buf, size_t n);
// FileWriteAll for UTF-8 text. A console that takes characters rather than
// bytes (a Windows console) gets the text as its characters, so that it
// shows what the bytes stand for.
void FileWriteText(intptr_t handle, std::string_view text, const char* label);
// One read of up to n bytes at a byte offset from the file's start,
// wherever its position stands; the count, 0 at or beyond the end. A
// negative offset is refused as the system refuses a seek to it (EINVAL on
// POSIX, ERROR_NEGATIVE_SEEK on Windows), reported at "seek".
size_t FileReadAt(intptr_t handle, int64_t offset, void* buf, size_t n,
                  const char* label);
// Writes all n bytes at a byte offset from the file's start: 0, or the
// number a failure is reported with (error 101 for a short write or a full
// disk, the system's code otherwise), `stored` telling how many bytes went
// down before it. A negative offset is refused as for FileReadAt.
int FileWriteAt(intptr_t handle, int64_t offset, const void* buf, size_t n,
                size_t& stored, const char* label);
// The file's size in bytes, as it stands now. It is for files read and
// written at offsets: on POSIX it moves the position that FileReadSome and
// FileWriteAll go on from, since an lseek to the end costs a fraction of an
// fstat.
int64_t FileSize(intptr_t handle, const char* label);
// The largest size this process may give a file: the file-size limit on
// POSIX (RLIMIT_FSIZE, `ulimit -f`) as it stood when the platform started
// (FileStart, start_system.h), INT64_MAX when there was none. A limit that
// another process lowers later is met by the kernel, as a short write or
// EFBIG. Windows has no such limit.
int64_t FileSizeLimit();
// Puts what was written down on the storage, with the numbers of a write.
void FileFlush(intptr_t handle, const char* label);
void FileClose(intptr_t handle, const char* label);

// The handles of the process's standard output and standard error, open
// from its start (or closed, as its parent left them).
intptr_t StandardOutputFile();
intptr_t StandardErrorFile();

#endif  // DO_ZOZE_PLATFORM_FILE_IO_H_
