// What root may open through a symbolic link.
//
// A cron job often runs the tool as root on a home directory that a less
// trusted account (the board's own user) can write. That account must not
// be able to point an area file or the list at a file it could not write or
// read itself, such as /etc/shadow. So, while the effective user is root, a
// file reached through a symbolic link is opened only if the link's owner is
// root or owns the file the link leads to: the rule of Linux's
// fs.protected_symlinks, here in every directory. For every other user, and
// for names that are not links, both checks pass.
#ifndef DO_ZOZE_PLATFORM_ROOT_LINKS_POSIX_H_
#define DO_ZOZE_PLATFORM_ROOT_LINKS_POSIX_H_

#include <string>

// Before the open, on the name alone: 0, or EACCES for a link that breaks
// the rule. Opening a device can act on it, so root does not open one
// through somebody else's link at all. A link that leads nowhere is left to
// the open to fail.
int RootLinkCheckBeforeOpen(const std::string& path);

// After the open, on the file actually opened (`fd`, opened by `path`), so
// that swapping the link in between gains nothing: 0, or EACCES when `path`
// is now a link whose owner is neither root nor the owner of the opened
// file, or is not a link and names another file than the one opened (a
// link was swapped for a plain file). An error of the system's if `path`
// cannot be looked at any more.
int RootLinkCheckOpened(const std::string& path, int fd);

#endif  // DO_ZOZE_PLATFORM_ROOT_LINKS_POSIX_H_
