// The manual pages render without a single warning.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/tool_runner.h"

namespace {

const std::string kManPage = std::string(DO_ZOZE_SOURCE_DIR) + "/doc/do_zoze.1";
const std::string kPreviewManPage =
    std::string(DO_ZOZE_SOURCE_DIR) + "/doc/do_zoze_preview.1";

// The program's path on PATH, or empty.
std::string FindProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// On a UTF-8 terminal, and on an ASCII one, as man formats a page in the C
// locale: a glyph that the device cannot draw is a warning.
TEST(ManPage, RendersWithoutWarnings) {
  const std::string groff = FindProgram("groff");
  if (groff.empty()) GTEST_SKIP() << "groff is not installed";
  for (const std::string& page : {kManPage, kPreviewManPage}) {
    for (const std::string device : {"-Tutf8", "-Tascii"}) {
      SCOPED_TRACE(page + " " + device);
      RunOptions o;
      o.binary = groff;
      o.args = {"-man", device, "-ww", "-z", page};
      o.env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
