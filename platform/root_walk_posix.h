// What root may open through symbolic and hard links.
//
// A cron job often runs the tool as root on a home directory that a less
// trusted account (the board's own user) can write. That account must not
// be able to point an area file or the list at a file it could not write or
// read itself, such as /etc/shadow. So, while the effective user is root,
// every symbolic link on the way to a file is judged, wherever it stands (a
// directory of the path, the last name, each link of a chain): it is
// followed only if its owner is root or owns what it leads to, the rule of
// Linux's fs.protected_symlinks, here in every directory. A file is opened
// only where every account that can write the directory holding its name
// could open it itself (owns it, or may read it, or read and write it, by
// its mode): any of them could have put that name there, a link to a file
// of root's, with fs.protected_hardlinks off or before the file's other
// name was replaced, so neither the link count nor the setting is looked at.
// /proc's magic links (/proc/self/fd/N, /proc/self/root, ...) are not
// followed; only a chain that ends in this process's own descriptor 0, such
// as /dev/stdin, gives that descriptor. At most 40 links are followed
// (ELOOP beyond), as the kernel does.
//
// The walk goes one name at a time from a descriptor of the directory
// judged last, never by a path name: swapping a link or a directory between
// the check and the open gains nothing. Only a directory whose path holds
// no link at all is opened by its path, in one openat2 that refuses every
// link; where that fails for any reason, the walk decides. A name that
// breaks a rule fails with EACCES.
#ifndef DO_ZOZE_PLATFORM_ROOT_WALK_POSIX_H_
#define DO_ZOZE_PLATFORM_ROOT_WALK_POSIX_H_

#include <sys/stat.h>

#include <string>

// Whether the rules above hold for this process: its effective user is root.
bool RootJudgesLinks();

// What an open is for, which every account that can write the directory
// holding the file's name must be able to do with the file itself: read it
// (the list) or read and write it (the area files, also where the preview
// only reads them, so that it refuses what a run would).
enum class FileUse { kRead, kReadWrite };

// A descriptor (O_PATH) of the directory `path` leads to, by the rules
// above, walked from the working directory when `path` is relative and
// from this process's own root (a chroot's too) when it is absolute; or
// -errno.
int RootOpenDirectory(const std::string& path);

// open(2) of `name`, one name in the directory `dir` (a descriptor from
// RootOpenDirectory), with `flags`, for `use`, by the rules above; the
// descriptor, or -errno (ENOENT for a name or a link target that is not
// there). `opened`, when given, gets the stat of the file opened.
int RootOpenIn(int dir, const std::string& name, int flags, FileUse use,
               struct stat* opened = nullptr);

// The file that RootOpenIn would open for reading, looked at without
// opening it: 0 and its stat in `st`, or -errno.
int RootLookIn(int dir, const std::string& name, struct stat& st);

#endif  // DO_ZOZE_PLATFORM_ROOT_WALK_POSIX_H_
