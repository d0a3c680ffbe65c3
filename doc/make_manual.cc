// Writes the manual pages and the Windows README.txt from the manual's
// sources (doc/manual.h):
//
//   make_manual SOURCE-DIR OUT-DIR
//
// reads SOURCE-DIR/doc/do_zoze.manual and do_zoze_preview.manual and writes
// do_zoze.1, do_zoze_preview.1 and README.txt into OUT-DIR. The build runs
// it (doc/CMakeLists.txt): the sources are the only copy kept.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "doc/manual.h"
#include "platform/code_page.h"

namespace {

const char* const kPrograms[] = {"do_zoze", "do_zoze_preview"};

bool ReadSource(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return static_cast<bool>(in);
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::error_code ignored;  // a directory not made fails the open below
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::cerr << "make_manual: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_manual SOURCE-DIR OUT-DIR\n";
    return 2;
  }
  const std::filesystem::path source_dir = argv[1];
  const std::filesystem::path out_dir = argv[2];
  const ManualFacts facts{DO_ZOZE_VERSION, KnownCodePages()};
  std::vector<ManualPage> windows_pages;
  for (const char* program : kPrograms) {
    const auto source_path =
        source_dir / "doc" / (std::string(program) + ".manual");
    std::string source;
    if (!ReadSource(source_path, source)) {
      std::cerr << "make_manual: cannot read " << source_path.string() << "\n";
      return 1;
    }
    ManualPage linux_page, windows_page;
    std::string error;
    if (!ReadManualPage(program, source, ManualSystem::kLinux, facts,
                        linux_page, error) ||
        !ReadManualPage(program, source, ManualSystem::kWindows, facts,
                        windows_page, error)) {
      std::cerr << "make_manual: " << error << "\n";
      return 1;
    }
    if (!Write(out_dir / (std::string(program) + ".1"),
               ManualPageRoff(linux_page, facts)))
      return 1;
    windows_pages.push_back(std::move(windows_page));
  }
  std::string text, error;
  if (!ManualPlainText(windows_pages, text, error)) {
    std::cerr << "make_manual: README.txt: " << error << "\n";
    return 1;
  }
  return Write(out_dir / "README.txt", text) ? 0 : 1;
}
