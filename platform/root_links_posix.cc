/*
 * Compares a link's owner, from lstat, with its target's: first by name, then, once the caller has
 * opened the file, by descriptor.
 */
#include "platform/root_links_posix.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool RunsAsRoot() { return geteuid() == 0; }

}  // namespace

int RootLinkCheckBeforeOpen(const std::string& path) {
  if (!RunsAsRoot()) return 0;
  struct stat link;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
      link.st_uid == 0)
    return 0;
  struct stat target;
  if (stat(path.c_str(), &target) != 0) return 0;
  // Uid 1000's link to a file of uid 0 gives EACCES.
  return target.st_uid == link.st_uid ? 0 : EACCES;
}

int RootLinkCheckOpened(const std::string& path, int fd) {
  if (!RunsAsRoot()) return 0;
  struct stat opened, link;
  if (fstat(fd, &opened) != 0 || lstat(path.c_str(), &link) != 0)
    return errno;
  if (S_ISLNK(link.st_mode))
    return link.st_uid == 0 || link.st_uid == opened.st_uid ? 0 : EACCES;
  // Inode numbers repeat across file systems, so the device must match too.
  return link.st_dev == opened.st_dev && link.st_ino == opened.st_ino ? 0
                                                                      : EACCES;
}
