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

std::string MapFileName(std::string_view name);

// open(2) of the mapped name with the case rule above, and, for root, the
// rule for symbolic links of platform/root_links_posix.h on the name
// actually opened. The descriptor, or -errno.
int OpenMappedName(std::string_view name, int flags);

// OpenMappedName for a file to read or write: a directory fails with EISDIR
// and, when `needs_write_bit`, a file with no write permission bit at all
// fails with EACCES, for root too.
int OpenExistingFile(std::string_view name, int flags, bool needs_write_bit);

#endif  // DO_ZOZE_PLATFORM_FILE_NAMES_POSIX_H_
