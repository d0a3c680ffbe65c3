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

// The one entry of the directory `dir` whose name is `base` but for ASCII
// letter case, or "" when there is none or more than one. It reads the
// directory that was judged, not a name of it.
std::string FindCaseVariant(int dir, const std::string& base) {
  const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "";
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return "";
  }
  std::string found;
  int matches = 0;
  while (struct dirent* e = readdir(d)) {
    if (SameIgnoringAsciiCase(e->d_name, base)) {
      found = e->d_name;
      ++matches;
    }
  }
  closedir(d);
  return matches == 1 ? found : "";
}

// Every file is opened here, by a descriptor of its directory, so that
// root's rules for links hold for all of them, the name found by its letter
// case included.
int OpenDirectory(const std::string& path) {
  if (RootJudgesLinks()) return RootOpenDirectory(path);
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? -errno : fd;
}

int OpenIn(int dir, const std::string& name, int flags, FileUse use) {
  if (RootJudgesLinks()) return RootOpenIn(dir, name, flags, use);
  const int fd = openat(dir, name.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  return fd < 0 ? -errno : fd;
}

}  // namespace

std::string MapFileName(std::string_view name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

int OpenMappedName(std::string_view name, int flags, FileUse use,
                   std::string* opened) {
  const std::string path = MapFileName(name);
  if (path.empty()) return -ENOENT;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) base = ".";  // "dir/" names the directory itself
  const int d = OpenDirectory(dir);
  if (d < 0) return d;
  std::string used = base;
  int fd = OpenIn(d, base, flags, use);
  if (fd == -ENOENT) {
    const std::string found = FindCaseVariant(d, base);
    if (!found.empty()) {
      fd = OpenIn(d, found, flags, use);
      used = found;
    }
  }
  close(d);
  if (opened && fd >= 0)
    *opened = slash == std::string::npos ? used : path.substr(0, slash + 1) + used;
  return fd;
}

int OpenExistingFile(std::string_view name, int flags, FileKind kind,
                     std::string* opened) {
  int fd = OpenMappedName(name, flags,
                          kind == FileKind::kAnyReadable ? FileUse::kRead
                                                         : FileUse::kReadWrite,
                          opened);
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
