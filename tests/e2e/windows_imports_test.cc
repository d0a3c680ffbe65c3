// Each Windows program imports only functions of Windows' own DLLs that
// Windows 7 has, those that windows7_imports.txt lists, so that a user can
// copy the one .exe to any Windows from 7 on. The import table is read from
// the program file itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"
#include "tests/support/tool_system.h"

namespace {

// A PE file's bytes, and where the sections of its image lie in them.
struct PeFile {
  std::string bytes;
  bool wide = false;  // PE32+: 64-bit import entries
  struct Section {
    uint32_t address, size, offset;
  };
  std::vector<Section> sections;

  // The little-endian number of `size` bytes at `at`; a read beyond the end
  // fails the test and gives 0, which ends every walk below.
  uint64_t At(size_t at, size_t size) const {
    if (at > bytes.size() || bytes.size() - at < size) {
      ADD_FAILURE() << "a read beyond the file's end, at " << at;
      return 0;
    }
    uint64_t v = 0;
    for (size_t k = size; k-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[at + k]);
    return v;
  }
  // Where the image's address `rva` lies in the file; 0 where it lies in no
  // section.
  size_t Offset(uint64_t rva) const {
    for (const Section& s : sections)
      if (rva >= s.address && rva < s.address + s.size) return rva - s.address + s.offset;
    return 0;
  }
  std::string Text(uint64_t rva) const {
    const size_t at = Offset(rva);
    const size_t end = bytes.find('\0', at);
    return at && end != std::string::npos ? bytes.substr(at, end - at) : "";
  }
};

// Every import of the program, as "dll!Function" with the DLL's name in
// lower case, or "dll!#N" for an import by ordinal.
std::vector<std::string> ImportsOf(const std::string& path) {
  PeFile pe;
  pe.bytes = ReadFileBytes(path);
  const size_t header = pe.At(0x3C, 4);
  if (pe.At(header, 4) != 0x4550) {  // "PE\0\0"
    ADD_FAILURE() << path << " is no PE file";
    return {};
  }
  const size_t sections = pe.At(header + 6, 2);
  const size_t optional = header + 24;
  pe.wide = pe.At(optional, 2) == 0x20B;
  const uint64_t imports = pe.At(optional + (pe.wide ? 120 : 104), 4);
  for (size_t k = 0, at = optional + pe.At(header + 20, 2); k < sections; ++k, at += 40)
    pe.sections.push_back({static_cast<uint32_t>(pe.At(at + 12, 4)),
                           static_cast<uint32_t>(pe.At(at + 8, 4)),
                           static_cast<uint32_t>(pe.At(at + 20, 4))});
  const size_t entry = pe.wide ? 8 : 4;
  const uint64_t by_ordinal = uint64_t{1} << (entry * 8 - 1);
  std::vector<std::string> found;
  for (size_t d = pe.Offset(imports); d && pe.At(d + 12, 4); d += 20) {
    std::string dll = pe.Text(pe.At(d + 12, 4));
    for (char& c : dll) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    uint64_t thunks = pe.At(d, 4) ? pe.At(d, 4) : pe.At(d + 16, 4);
    for (size_t t = pe.Offset(thunks); t && pe.At(t, entry); t += entry) {
      const uint64_t v = pe.At(t, entry);
      found.push_back(dll + "!" + (v & by_ordinal ? "#" + std::to_string(v & 0xFFFF)
                                                  : pe.Text((v & 0x7FFFFFFF) + 2)));
    }
  }
  return found;
}

TEST(WindowsImports, AreAllOfWindows7) {
  const ToolUnderTest& tool = TheToolUnderTest();
  if (!tool.windows) GTEST_SKIP() << "the programs under test are no Windows programs";
  const std::string list = std::string(DO_ZOZE_SOURCE_DIR) + "/tests/e2e/windows7_imports.txt";
  std::set<std::string> allowed, dlls;
  std::istringstream lines(ReadFileBytes(list));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    allowed.insert(line);
    dlls.insert(line.substr(0, line.find('!')));
  }
  for (const std::string program : {"do_zoze", "do_zoze_preview"}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> imports = ImportsOf(tool.build_dir + "/" + program + ".exe");
    bool kernel32 = false;
    for (const std::string& import : imports) {
      const std::string dll = import.substr(0, import.find('!'));
      kernel32 = kernel32 || dll == "kernel32.dll";
      EXPECT_TRUE(dlls.count(dll)) << "imports " << dll << ", which Windows does not have";
      EXPECT_TRUE(allowed.count(import) || !dlls.count(dll))
          << "imports " << import << ", which " << list << " does not list: add "
          << "a function there only when its documentation shows it in Windows 7";
    }
    EXPECT_TRUE(kernel32) << "no import of kernel32.dll found";
  }
}

}  // namespace
