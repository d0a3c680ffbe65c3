// Lists and indexes full of bytes no sane file holds: terminal escape
// sequences, NUL, bytes 80h-FFh, a 1 MiB line, random binary data. The run
// must do its job as with any other bytes, and nothing read from a file may
// reach the terminal as a control sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

using namespace std::string_literals;

struct HostileArea {
  std::string tag;          // as in the index and word 2 of its list line
  std::string description;  // from word 5 of the list line on
  std::string stored;       // what the record's description becomes
};

// Tags and descriptions that a terminal would act on if they reached it.
// None holds a space, CR, LF or 1Ah, so each is one word on one line.
const std::vector<HostileArea>& Areas() {
  static const std::vector<HostileArea> areas = [] {
    std::vector<HostileArea> a = {
        {"\x1b[2J\x1b[H", "\x1b[31mred \x1b[0m", ""},
        {"\x1b]0;pwned\x07", "title \x1b]2;x\x1b\\ \x1b[6n", ""},
        {"NUL\0TAG"s, "de\0sc \0 x"s, ""},
        {"\x9b" "31m\x90q\x9c", "\x9b" "2J c1 \x8d\x8e\x8f", ""},
        {"HIGH\x80\xff", "", ""},
        {"BELL\a\b\x7f", "\x05\x0e\x0f \x1b" "c", ""},
    };
    for (int b = 0x80; b <= 0xFF; ++b) a[4].description += char(b);
    a[4].description.insert(40, " ");
    for (HostileArea& h : a) h.stored = h.description.substr(0, 50);
    return a;
  }();
  return areas;
}

std::string AreaLine(const HostileArea& a) {
  return ListLine(a.tag, a.description);
}

// The list: the areas' lines, with comment and invalid lines full of escape
// sequences between them, a 1 MiB line whose first 255 bytes hold an area
// line, and random binary data at the end (it may hold the 1Ah that ends the
// data, so nothing of interest follows it).
std::string HostileList() {
  std::string list;
  list += "%\x1b[2J comment\r\n";
  list += "\x1b]0;title\x07 \x1b[5m\x1b[?1049h\r\n";  // invalid: two words
  list += AreaLine(Areas()[0]) + AreaLine(Areas()[1]);
  list += "\0\0\0\0\r\n"s;  // one word of NULs: invalid
  list += AreaLine(Areas()[2]) + AreaLine(Areas()[3]);
  list += "Area BIG.LINE 0 ! 5 " + std::string(1 << 20, 'x') + "\r\n";
  list += AreaLine(Areas()[4]) + AreaLine(Areas()[5]);
  std::mt19937 random(20240607);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  list += noise;
  return list;
}

// Where the console stream holds anything a terminal would act on, other
// than `allowed` sequences: a C0 control but CR, LF, BEL and BS, DEL, a C1
// control, or bytes that are not UTF-8. An empty string when there is none.
std::string FirstUnsafeByte(const std::string& s,
                            const std::vector<std::string>& allowed) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c == 0x1b) {
      size_t k = 0;
      while (k < allowed.size() && s.compare(i, allowed[k].size(), allowed[k]))
        ++k;
      if (k == allowed.size()) return "ESC at " + std::to_string(i);
      i += allowed[k].size();
      continue;
    }
    if (c < 0x20 || c == 0x7f) {
      if (c != '\r' && c != '\n' && c != '\a' && c != '\b')
        return "control byte " + std::to_string(c) + " at " + std::to_string(i);
      ++i;
      continue;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra >= s.size())
      return "not UTF-8 at " + std::to_string(i);
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return "not UTF-8 at " + std::to_string(i);
      cp = cp << 6 | (t & 0x3F);
    }
    if (cp >= 0x80 && cp <= 0x9F) return "C1 control at " + std::to_string(i);
    i += extra + 1;
  }
  return "";
}

struct HostileHome {
  Home home;
  HostileHome() {
    std::vector<Area> areas;
    for (const HostileArea& a : Areas()) areas.push_back({a.tag, "old text"});
    areas.push_back({"BIG.LINE", "old text"});
    BuildHome(home, areas, HostileList());
  }
  // The records as a complete run leaves them.
  std::string ExpectedRecords() const {
    std::string kv;
    for (size_t k = 0; k < Areas().size(); ++k)
      kv += WithDescription(OldRecord(home, k), Areas()[k].stored);
    // The item keeps 60 bytes: "BIG.LINE", a space and 51 of the line.
    kv += WithDescription(OldRecord(home, Areas().size()),
                          "5 " + std::string(49, 'x'));
    return kv;
  }
};

TEST(HostileInput, PlainConsoleCarriesNoEscapeByte) {
  HostileHome h;
  RunResult r = RunTool(OptionsFor(h.home));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(FirstUnsafeByte(r.err, {}), "");
  const std::string summary =
      SummaryLine(static_cast<int>(Areas().size()) + 1);
  EXPECT_EQ(r.err.compare(r.err.size() - summary.size(), summary.size(),
                          summary),
            0);
  EXPECT_TRUE(ReadFileBytes(h.home.kvx()) == h.home.index);
  EXPECT_TRUE(ReadFileBytes(h.home.kv()) == h.ExpectedRecords());
}

TEST(HostileInput, TerminalReceivesOnlyTheToolsOwnSequences) {
  if (const char* why = Unsupported(Needs::kAnsiTerminal)) GTEST_SKIP() << why;
  HostileHome h;
  RunOptions o = OptionsFor(h.home);
  o.env["TERM"] = "xterm";
  RunResult r = RunToolOnPty(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(FirstUnsafeByte(r.err, {"\x1b[0m", "\x1b[0;93;40m",
                                    "\x1b[0;96;40m", "\x1b[2J", "\x1b[H"}),
            "");
  // The run did colour the terminal, so the check saw escape sequences.
  EXPECT_NE(r.err.find("\x1b[0;93;40m"), std::string::npos);
  EXPECT_TRUE(ReadFileBytes(h.home.kvx()) == h.home.index);
  EXPECT_TRUE(ReadFileBytes(h.home.kv()) == h.ExpectedRecords());
}

}  // namespace
