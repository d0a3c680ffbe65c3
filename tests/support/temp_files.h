// Scratch directories and whole-file reads and writes for tests, on every
// system the tests are built for.
#ifndef DO_ZOZE_TESTS_SUPPORT_TEMP_FILES_H_
#define DO_ZOZE_TESTS_SUPPORT_TEMP_FILES_H_

#include <string>

// A fresh directory in the system's temporary directory ($TMPDIR or /tmp on
// Linux), removed with all it holds when the value goes out of scope.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string operator/(const std::string& name) const {
    return path + "/" + name;
  }
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A new directory at `path`, mode 0755. Like WriteFileBytes, it throws
// when it cannot, which fails the test.
void MakeDir(const std::string& path);

#endif  // DO_ZOZE_TESTS_SUPPORT_TEMP_FILES_H_
