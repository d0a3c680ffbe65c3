#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "testdata/area_format.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

const std::string kTitle =
    "\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA file.\r\n";

// What the terminal receives for console text: the pty turns LF into CR LF.
std::string OnPty(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The notice line with its trailing LF CR and CR LF, as in plain mode.
std::string NoticePart() {
  std::string banner = PlainBanner("");
  EXPECT_EQ(banner.substr(0, kTitle.size()), kTitle);
  return banner.substr(kTitle.size());
}

// A home whose run passes every check and changes nothing.
void WriteEmptyHome(const TempDir& home) {
  WriteEmptyAreaFiles(home.path + "/");
  WriteFileBytes(home / "FILEBONE.NA", "");
}

RunResult RunOnPty(const TempDir& home, const char* term,
                   const char* no_color = nullptr) {
  RunOptions o = OptionsFor(home);
  if (term) o.env["TERM"] = term;
  if (no_color) o.env["NO_COLOR"] = no_color;
  return RunToolOnPty(o);
}

const std::string kReset = "\x1b[0m";
const std::string kClear = "\x1b[2J\x1b[H";
const std::string kYellow = "\x1b[0;93;40m";
const std::string kLightCyan = "\x1b[0;96;40m";

TEST(Terminal, ColoursAndClearScreen) {
  if (const char* why = Unsupported(Needs::kAnsiTerminal)) GTEST_SKIP() << why;
  TempDir home;
  WriteEmptyHome(home);
  const std::string banner = kReset + kReset + kClear + kYellow +
                             OnPty(kTitle) + kLightCyan + OnPty(NoticePart()) +
                             kReset;
  const std::string body =
      OnPty("Using " + HomeDirShown(home) + "\n\r\r\n" + ReadingLine() +
            UpdatingLine() + SummaryLine(0));

  RunResult r = RunOnPty(home, "xterm");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, banner + body + kReset);

  // An early end resets the colours too.
  TempDir empty;
  r = RunOnPty(empty, "xterm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, banner +
                       OnPty("Using " + HomeDirShown(empty) +
                             "\n\r\r\nCannot open " + HomeDirShown(empty) +
                             "AREAFILE.KVX\r\n") +
                       kReset);
}

// Off a real terminal, or with colours turned off, the console writes the
// tool's text and no SGR sequence at all.
TEST(Terminal, PlainWhenTheTerminalCannotOrShouldNotColour) {
  if (const char* why = Unsupported(Needs::kAnsiTerminal)) GTEST_SKIP() << why;
  TempDir home;
  WriteEmptyHome(home);
  const std::string plain =
      OnPty(PlainBanner(HomeDirShown(home)) + ReadingLine() + UpdatingLine() +
            SummaryLine(0));
  struct Case {
    const char* term;
    const char* no_color;
    std::string want;
  } cases[] = {
      {"dumb", nullptr, plain},
      {nullptr, nullptr, plain},
      {"", nullptr, plain},
      {"xterm", "1", kClear + plain},  // the screen may still be cleared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + (c.term ? c.term : "(unset)") +
                 " NO_COLOR=" + (c.no_color ? c.no_color : "(unset)"));
    RunResult r = RunOnPty(home, c.term, c.no_color);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.want);
  }

  // An empty NO_COLOR does not count as set.
  RunResult r = RunOnPty(home, "xterm", "");
  EXPECT_EQ(r.err.substr(0, 2 * kReset.size() + kClear.size() + kYellow.size()),
            kReset + kReset + kClear + kYellow);
}

// On a terminal the error report stands on a line of its own, also where
// it comes while a progress line is open; off a terminal (TERM=dumb, a
// pipe) the console stream is what it always was.
TEST(Terminal, ErrorReportOnALineOfItsOwn) {
  if (const char* why = Unsupported(Needs::kAnsiTerminal)) GTEST_SKIP() << why;
  Home home;
  home.index = IndexEntryBytes("ONE", 5000);  // no such record: error 100
  home.records = PatternRecordBytes("Old", 1);
  WriteFileBytes(home.kvx(), home.index);
  WriteFileBytes(home.kv(), home.records);
  WriteFileBytes(home.list(), "");
  const std::string report = "Error 100 at read AREAFILE.KV.\r\n";
  const std::string run = PlainBanner(HomeDirShown(home)) + ReadingLine() +
                          UpdatingLine() + "ONE";
  RunOptions o = OptionsFor(home);
  o.env["TERM"] = "xterm";
  o.env["NO_COLOR"] = "1";
  RunResult r = RunToolOnPty(o);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.err, OnPty(kClear + run + "\r\n" + report));

  o.env["TERM"] = "dumb";
  r = RunToolOnPty(o);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.err, OnPty(run + report));

  r = RunTool(o);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.err, run);
  EXPECT_EQ(r.out, report);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// A home or a list whose name is not ASCII reads as typed, on a terminal
// and off it; a control in a name, or a character that reorders or hides
// text, shows as the glyphs of its bytes, so every message keeps its line.
TEST(Terminal, NamesShowAsTheirCharacters) {
  TempDir parent;
  const std::string home = parent.path + "/B\xC3\xBC" "cher \xD0\x94\xD0\xBE\xD0\xBC";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  WriteEmptyAreaFiles(home + "/");
  WriteFileBytes(home + "/FILEBONE.NA", "");
  RunOptions o;
  o.env["KAVOLIN"] = home;
  o.cwd = parent.path;
  const std::string plain = PlainBanner(home + "\\") + ReadingLine() +
                            UpdatingLine() + SummaryLine(0);
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, plain);
  if (!Unsupported(Needs::kAnsiTerminal)) {
    o.env["TERM"] = "xterm";
    o.env["NO_COLOR"] = "1";
    r = RunToolOnPty(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, OnPty(kClear + plain));
  }

  // The list's name as given, upper-cased, an ESC in it as its glyph.
  o.args = {"Liste-\xC3\xBC\x1B[2J.na"};
  r = RunTool(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, PlainBanner(home + "\\") +
                       "Cannot find LISTE-\xC3\xBC\u2190[2J.NA file\r\n");

  // CR, LF, BEL and BS in the list's name: still one line.
  o.args = {"li\r\nst\a\b.na"};
  r = RunTool(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, PlainBanner(home + "\\") +
                       "Cannot find LI\u266A\u25D9ST\u2022\u25D8.NA file\r\n");

  // A list found by a name with a right-to-left mark in it.
  const std::string marked = "Liste-\xC3\xBC\xE2\x80\x8F.na";
  WriteFileBytes(home + "/" + marked, "");
  o.args = {marked};
  r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, PlainBanner(home + "\\") +
                       ReadingLine("LISTE-\xC3\xBC\u0393\u00C7\u00C5.NA") +
                       UpdatingLine() + SummaryLine(0));

  // CR, LF, BEL and BS in KAVOLIN, in "Using" and in the names built from
  // it.
  o.args = {};
  o.env["KAVOLIN"] = parent.path + "/a\r\nb\a\bc";
  const std::string shown = parent.path + "/a\u266A\u25D9b\u2022\u25D8c\\";
  r = RunTool(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            PlainBanner(shown) + "Cannot open " + shown + "AREAFILE.KVX\r\n");
}

}  // namespace
