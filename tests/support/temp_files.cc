/*
 * Gives tests scratch directories that clean up after themselves, and whole-file helpers. A
 * TempDir claims its path in the constructor and deletes the tree in the destructor, so it must
 * outlive every use of the files below it. Failures to create or write throw, while errors during
 * cleanup are swallowed.
 */
#include "tests/support/temp_files.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "testdata/area_format.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "do_zoze_test.";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % 36];
    std::error_code ec;
    // Creating it is the test for a name nobody has taken.
    if (fs::create_directory(base / name, ec)) {
      // Owner only, whatever mode the umask left; an error here is ignored.
      fs::permissions(base / name, fs::perms::owner_all,
                      fs::perm_options::replace, ec);
      path = (base / name).string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests make files read-only; give everything back its write bits so the
  // removal cannot fail for a non-root user.
  for (auto it = fs::recursive_directory_iterator(path, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // permissions() follows symlinks, so a link could change a file outside the tree.
    if (!it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ec);
  }
  fs::remove_all(path, ec);
}

std::string ReadFileBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  if (!SaveFileBytes(path, bytes))
    throw std::runtime_error("cannot write " + path);
}

void MakeDir(const std::string& path) {
  std::error_code ec;
  // An existing directory gives false with no error code, and throws here too.
  if (!fs::create_directory(path, ec) || ec)
    throw std::runtime_error("cannot make directory " + path);
  // Set explicitly, so the umask cannot narrow 0755.
  fs::permissions(path,
                  fs::perms::owner_all | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec,
                  fs::perm_options::replace, ec);
  if (ec) throw std::runtime_error("cannot set the mode of " + path);
}
