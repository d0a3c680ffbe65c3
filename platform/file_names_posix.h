// From the tool's DOS-style file names to POSIX paths.
//
// A name is used whole, never cut. Every backslash becomes '/', so a home
// directory written as "/srv/mgr\" works. When no directory entry has the
// mapped name exactly, its last component is looked for in its directory
// without regard to ASCII letter case; exactly one such entry is opened, none
// or several is a failed open. The directories on the way must match exactly.
#ifndef DO_ZOZE_PLATFORM_FILE_NAMES_POSIX_H_
#define DO_ZOZE_PLATFORM_FILE_NAMES_POSIX_H_

#include <string>
#include <string_view>

#include "platform/root_links_posix.h"

std::string MapFileName(std::string_view name);

// open(2) of the mapped name with the case rule above, the last component
// opened (and looked up by its letter case) in a descriptor of its
// directory; for root, by the rules for links of platform/root_links_posix.h
// on every name of the path, for `use`. The descriptor, or -errno; `opened`,
// when given, gets the name actually opened.
int OpenMappedName(std::string_view name, int flags, FileUse use,
                   std::string* opened = nullptr);

// What OpenExistingFile takes besides a directory. The list is any
// readable file, opened for FileUse::kRead; the area files are regular
// ones, opened for FileUse::kReadWrite.
enum class FileKind {
  kAnyReadable,        // anything but a directory: a FIFO, a device too
  kRegular,            // a regular file (a link to one is fine)
  kWritableRegular,    // the same, with a write permission bit
};

// OpenMappedName for a file to read or write, with its kind looked at once
// on the open descriptor: a directory fails with EISDIR; for
// kWritableRegular, a file with no write permission bit at all fails with
// EACCES, for root too; then for a regular kind anything that is not a
// regular file fails with EOPNOTSUPP.
int OpenExistingFile(std::string_view name, int flags, FileKind kind,
                     std::string* opened = nullptr);

#endif  // DO_ZOZE_PLATFORM_FILE_NAMES_POSIX_H_
