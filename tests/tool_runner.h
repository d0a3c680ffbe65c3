// Runs the built do_zoze the way a user does, for end-to-end tests: a
// scratch home directory, a chosen environment, standard output and standard
// error captured apart, the exit status.
#ifndef DO_ZOZE_TESTS_TOOL_RUNNER_H_
#define DO_ZOZE_TESTS_TOOL_RUNNER_H_

#include <sys/resource.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds when
// the value goes out of scope.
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

struct RunOptions {
  std::vector<std::string> args;
  // The whole environment of the run; nothing is inherited. PATH is added
  // when absent.
  std::map<std::string, std::string> env;
  std::string cwd;  // empty: the test's own working directory
  // Address-space limit for the run (RLIMIT_AS), in bytes.
  std::optional<rlim_t> address_space_limit;
  bool close_stderr_reader = false;  // stderr a pipe nobody reads (EPIPE)
  std::string binary;                // empty: the do_zoze under test
};

struct RunResult {
  int status = -1;       // exit status; 128 + n when killed by signal n
  std::string out;       // standard output
  std::string err;       // standard error (the console)
};

// The path of the do_zoze binary under test.
std::string ToolPath();

RunResult RunTool(const RunOptions& options);

// Runs under a pseudo-terminal (standard input, output and error all on it)
// and returns everything the terminal received, with the exit status.
RunResult RunToolOnPty(const RunOptions& options);

#endif  // DO_ZOZE_TESTS_TOOL_RUNNER_H_
