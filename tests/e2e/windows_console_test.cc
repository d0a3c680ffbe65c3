// The Windows build's console mode, with standard error (or the preview's
// standard output) on a terminal.
// Wine gives the program a console there and draws that console's screen
// on the terminal: colours become SGR sequences, emitted lazily and only
// for what changed, and the text shows as the glyphs it holds. So the
// stream is read loosely: its text apart from escape sequences, and which
// colour each piece of text was drawn in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

// A piece of text and the SGR parameters in force when it was drawn.
struct Drawn {
  std::string sgr;  // the last SGR's parameters before it, "" for a reset
  std::string text;
};

// Splits a terminal stream into text runs, dropping every escape sequence
// but keeping the SGR state; a cursor move to the right stands for the
// blanks it skips.
std::vector<Drawn> ReadScreenStream(const std::string& s) {
  std::vector<Drawn> runs;
  std::string sgr;
  std::string text;
  auto flush = [&] {
    if (!text.empty()) runs.push_back({sgr, text});
    text.clear();
  };
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '\x1b') {
      text += s[i++];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '[') {
      size_t end = i + 2;
      while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7e)) ++end;
      if (end >= s.size()) break;
      const std::string params = s.substr(i + 2, end - i - 2);
      if (s[end] == 'm') {
        flush();
        sgr = params == "0" ? "" : params;
      } else if (s[end] == 'C') {
        // Wine moves the cursor over a blank it need not draw.
        text.append(params.empty() ? 1 : std::stoul(params), ' ');
      }
      i = end + 1;
    } else {
      i += 2;  // a two-byte escape
    }
  }
  flush();
  return runs;
}

// All drawn text, colours aside.
std::string TextOf(const std::vector<Drawn>& runs) {
  std::string all;
  for (const Drawn& d : runs) all += d.text;
  return all;
}

// The SGR state in which `needle` was drawn, or "?" when it was not found
// whole in one run.
std::string ColourOf(const std::vector<Drawn>& runs, const std::string& needle) {
  for (const Drawn& d : runs)
    if (d.text.find(needle) != std::string::npos) return d.sgr;
  return "?";
}

TEST(WindowsConsole, ColoursChangeAndAreRestoredAndTextArrivesAsGlyphs) {
  if (const char* why = Unsupported(Needs::kWindowsConsole)) GTEST_SKIP() << why;
  Home home;
  BuildHome(home, {{"TAG", "old"}},
            "Area TAG 0 ! Sch\x94ne \x01 gr\x81ne \x1b[31m Dateien\r\n"
            "Bad\x1b]0;title\x02line\r\n");
  RunOptions o = OptionsFor(home);
  RunResult r = RunToolWithPtyOn(o, 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  const std::vector<Drawn> runs = ReadScreenStream(r.err);
  SCOPED_TRACE(testing::PrintToString(r.err));
  const std::string text = TextOf(runs);
  // The banner in yellow (14) and light cyan (11), then the normal colours.
  EXPECT_EQ(ColourOf(runs, "DO_ZOZE v1.1"), "93");
  EXPECT_EQ(ColourOf(runs, "Writes the area list"), "96");
  EXPECT_EQ(ColourOf(runs, "Using"), "");
  EXPECT_EQ(ColourOf(runs, "FILEBONE areas found and changed"), "");
  // Glyphs, and no byte of the list taken for a control.
  EXPECT_NE(text.find("\u25A0 Reading FILEBONE.NA file"), std::string::npos);
  EXPECT_NE(text.find("! Invalid line: Bad\u2190]0;title\u263Bline"),
            std::string::npos);
  EXPECT_NE(text.find("Sch\u00F6ne \u263A gr\u00FCne \u2190[31m Dateien"),
            std::string::npos);
  EXPECT_NE(text.find("\u25A0 1 FILEBONE areas found and changed"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(home.kv()),
            WithDescription(home.records.substr(0, 724),
                            "Sch\x94ne \x01 gr\x81ne \x1b[31m Dateien"));
}

// NO_COLOR keeps the console's own colours: not one attribute is set, and
// the text still arrives whole.
TEST(WindowsConsole, NoColorSetsNoAttribute) {
  if (const char* why = Unsupported(Needs::kWindowsConsole)) GTEST_SKIP() << why;
  Home home;
  BuildHome(home, {{"TAG", "old"}}, "");
  RunOptions o = OptionsFor(home);
  o.env["NO_COLOR"] = "1";
  RunResult r = RunToolWithPtyOn(o, 2);
  EXPECT_EQ(r.status, 0);
  SCOPED_TRACE(testing::PrintToString(r.err));
  const std::vector<Drawn> runs = ReadScreenStream(r.err);
  for (const Drawn& d : runs) EXPECT_EQ(d.sgr, "") << d.text;
  const std::string text = TextOf(runs);
  EXPECT_NE(text.find("DO_ZOZE v1.1 - Update area descriptions"),
            std::string::npos);
  EXPECT_NE(text.find("\u25A0 0 FILEBONE areas found and changed"),
            std::string::npos);
}

// The preview's report on a console shows the glyphs it holds, as the
// console's own text does: it is not taken for bytes of the console's code
// page.
TEST(WindowsConsole, PreviewReportShowsItsGlyphs) {
  if (const char* why = Unsupported(Needs::kWindowsConsole)) GTEST_SKIP() << why;
  Home home;
  BuildHome(home, {{"GR\x9aN", "Alt \x01"}},
            "Area gr\x81n 0 ! Sch\x94ne Dateien\r\n");
  RunOptions o = OptionsFor(home);
  o.binary = PreviewPath();
  RunResult r = RunToolWithPtyOn(o, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  SCOPED_TRACE(testing::PrintToString(r.out));
  const std::string text = TextOf(ReadScreenStream(r.out));
  EXPECT_NE(text.find("list-only gr\u00FCn: Sch\u00F6ne Dateien"),
            std::string::npos);
  EXPECT_NE(text.find("absent GR\u00DCN"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
}

// A report far longer than the pieces a console is written in (4 KiB) keeps
// every glyph whole, wherever a piece ends: in this report the ends of the
// second and third pieces fall inside two-byte glyphs, of which the
// descriptions are made.
TEST(WindowsConsole, ALongReportKeepsEveryGlyphWhole) {
  if (const char* why = Unsupported(Needs::kWindowsConsole)) GTEST_SKIP() << why;
  Home home;
  std::string list;
  for (int n = 0; n < 300; ++n)
    list += "Area A" + std::to_string(n) + " 0 ! xy " +
            std::string(30, '\x94') + "\r\n";
  BuildHome(home, {{"TAG", "old"}}, list);
  RunOptions o = OptionsFor(home);
  o.binary = PreviewPath();
  RunResult r = RunToolWithPtyOn(o, 1);
  EXPECT_EQ(r.status, 0);
  const std::string text = TextOf(ReadScreenStream(r.out));
  std::string shown;
  for (int k = 0; k < 30; ++k) shown += "\u00F6";
  for (int n = 0; n < 300; ++n)
    EXPECT_NE(text.find("list-only A" + std::to_string(n) + ": xy " + shown),
              std::string::npos)
        << n;
  EXPECT_EQ(text.find("\uFFFD"), std::string::npos);
}

// The console shows bytes 80h-FFh in the code page in effect, the preview's
// report and do_zoze's text alike. (The code page that Wine derives from
// another locale is seen through a pipe, in code_page_runs_test.cc: Wine
// draws a console's text on a terminal in the locale's character set, and
// draws question marks for a locale that is not installed.)
TEST(WindowsConsole, TextIsInTheCodePageInEffect) {
  if (const char* why = Unsupported(Needs::kWindowsConsole)) GTEST_SKIP() << why;
  Home home;
  BuildHome(home, {{"TAG", "old"}},
            "Area TAG 0 ! \x94\xA0\xA9\xAB\xEB \xA4\xAB\xEF DOS\r\n");
  RunOptions preview = OptionsFor(home);
  preview.binary = PreviewPath();
  preview.env["DO_ZOZE_CODEPAGE"] = "866";
  RunResult r = RunToolWithPtyOn(preview, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(TextOf(ReadScreenStream(r.out))
                .find("changed TAG: old -> Файлы для DOS"),
            std::string::npos)
      << testing::PrintToString(r.out);

  RunOptions o = OptionsFor(home);
  o.env["DO_ZOZE_CODEPAGE"] = "866";
  r = RunToolWithPtyOn(o, 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(TextOf(ReadScreenStream(r.err)).find("TAG -> Файлы для DOS"),
            std::string::npos)
      << testing::PrintToString(r.err);
}

}  // namespace
