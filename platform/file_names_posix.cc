#include "platform/file_names_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/root_links_posix.h"

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Every file is opened here, by the name actually opened (the one the
// letter-case lookup found), so root's rule for links holds for all of them.
int OpenPath(const std::string& path, int flags) {
  if (int err = RootLinkCheckBeforeOpen(path)) return -err;
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -errno;
  if (int err = RootLinkCheckOpened(path, fd)) {
    close(fd);
    return -err;
  }
  return fd;
}

}  // namespace

std::string MapFileName(std::string_view name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

int OpenMappedName(std::string_view name, int flags, std::string* opened) {
  std::string path = MapFileName(name);
  if (path.empty()) return -ENOENT;
  int fd = OpenPath(path, flags);
  if (fd != -ENOENT) {
    if (opened) *opened = path;
    return fd;
  }

  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "."
                    : slash == 0               ? "/"
                                               : path.substr(0, slash);
  std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return -ENOENT;

  DIR* d = opendir(dir.c_str());
  if (!d) return -ENOENT;
  std::string found;
  int matches = 0;
  while (struct dirent* e = readdir(d)) {
    if (SameIgnoringAsciiCase(e->d_name, base)) {
      found = e->d_name;
      ++matches;
    }
  }
  closedir(d);
  if (matches != 1) return -ENOENT;
  if (slash != std::string::npos) found = path.substr(0, slash + 1) + found;
  fd = OpenPath(found, flags);
  if (opened) *opened = found;
  return fd;
}

int OpenExistingFile(std::string_view name, int flags, FileKind kind,
                     std::string* opened) {
  int fd = OpenMappedName(name, flags, opened);
  if (fd < 0) return fd;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (kind == FileKind::kWritableRegular && (st.st_mode & 0222) == 0)
    err = EACCES;
  else if (kind != FileKind::kAnyReadable && !S_ISREG(st.st_mode))
    err = EOPNOTSUPP;
  if (err) {
    close(fd);
    return -err;
  }
  return fd;
}
