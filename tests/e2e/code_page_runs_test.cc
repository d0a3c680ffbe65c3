// Descriptions kept in the sysop's own code page, as both programs show
// them: DO_ZOZE_CODEPAGE (and the preview's --codepage) decide the glyphs of
// bytes 80h-FFh on the console and in the report, the machine's own code
// page decides them on Windows when neither is given, and nothing but what
// is shown depends on it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/code_page_list.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

// Texts of a Russian-speaking network, in code page 866 bytes.
const std::string kOld = "\x91\xE2\xA0\xE0\xEB\xA5 \xE4\xA0\xA9\xAB\xEB";
const std::string kNew = "\x94\xA0\xA9\xAB\xEB \xA4\xAB\xEF DOS";
const std::string kTag = "\x94\x80\x89\x8B\x9B";        // an upper-case tag
const std::string kLowerTag = "\xE4\xA0\xA9\xAB\xEB";   // its lower case
const std::string kBad =
    "\x8E\xE8\xA8\xA1\xAA\xA0 \xA2 \xE1\xE2\xE0\xAE\xAA\xA5";

// Those bytes as a code page shows them.
struct Shown {
  int code_page;
  std::string old_text, new_text, tag, lower_tag, bad;
};
const Shown k866 = {866, "Старые файлы", "Файлы для DOS", "ФАЙЛЫ", "файлы",
                    "Ошибка в строке"};
const Shown k437 = {437, "æΓáαδÑ Σá⌐½δ", "öá⌐½δ ñ½∩ DOS", "öÇëï¢", "Σá⌐½δ",
                    "ÄΦ¿í¬á ó ßΓα«¬Ñ"};
const Shown k850 = {850, "æÔáÓÙÑ õá®½Ù", "öá®½Ù ñ½´ DOS", "öÇëïø", "õá®½Ù",
                    "ÄÞ¿í¬á ó ßÔÓ«¬Ñ"};
const Shown k737 = {737, "ΣέιωΈξ ϊιστΈ", "ΦιστΈ ντΎ DOS", "ΦΑΚΜδ", "ϊιστΈ",
                    "Οϋρκςι λ άέωχςξ"};

// Two areas: DOS.FILES, which the list's "dos.files" line changes, and one
// whose tag is Cyrillic, which the list's lower-case form of it does not
// find: only ASCII letters fold, in every code page. Line 2 of the list is
// invalid.
void BuildCyrillicHome(Home& home) {
  BuildHome(home, {{"DOS.FILES", kOld}, {kTag, "Old"}},
            ListLine("dos.files", kNew) + kBad + "\r\n" +
                ListLine(kLowerTag, "New text"));
}

// AREAFILE.KV after a run on that home, whatever the code page.
std::string RecordsAfterRun(const Home& home) {
  return WithDescription(OldRecord(home, 0), kNew) + OldRecord(home, 1);
}

std::string ConsoleOfRun(const Home& home, const Shown& s) {
  return PlainBanner(HomeDirShown(home)) + ReadingLine() +
         "\r! Invalid line: " + s.bad + "\r\n" + UpdatingLine() +
         ProgressFound("DOS.FILES", s.new_text) + ProgressNotFound(s.tag) +
         SummaryLine(1);
}

std::string Report(const Shown& s) {
  const std::string end = ReportLineEnd();
  return "changed DOS.FILES: " + s.old_text + " -> " + s.new_text + end +
         "absent " + s.tag + end +
         "invalid line 2: " + s.bad + end +
         "list-only " + s.lower_tag + ": New text" + end +
         "summary: 1 changed, 0 same, 1 absent, 1 list-only, 1 invalid lines" +
         end;
}

std::string TsvReport(const Shown& s) {
  return "changed\tDOS.FILES\t" + s.old_text + "\t" + s.new_text +
         ReportLineEnd() + "absent\t" + s.tag + "\tOld\t" + ReportLineEnd();
}

const std::string kUnknownMessageEnd =
    "' in DO_ZOZE_CODEPAGE: it takes " + KnownCodePagesShown() + "\r\n";

// With no variable or an empty one the default is 437: the Linux build has
// no machine code page, and Wine's for the launcher's C.UTF-8 locale is 437.
TEST(CodePageRuns, ConsoleShowsTheCodePageNamedByteForByte) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const Shown* shown;
  } cases[] = {
      {"866", {{"DO_ZOZE_CODEPAGE", "866"}}, &k866},
      {"850", {{"DO_ZOZE_CODEPAGE", "850"}}, &k850},
      {"unset", {}, &k437},
      {"empty", {{"DO_ZOZE_CODEPAGE", ""}}, &k437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    BuildCyrillicHome(home);
    RunOptions o = OptionsFor(home);
    for (const auto& [k, v] : c.env) o.env[k] = v;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ConsoleOfRun(home, *c.shown));
    EXPECT_EQ(ReadFileBytes(home.kv()), RecordsAfterRun(home));
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  }
}

// Terminal mode shows the same glyphs among its colours.
TEST(CodePageRuns, TerminalShowsTheCodePageNamed) {
  if (const char* why = Unsupported(Needs::kAnsiTerminal)) GTEST_SKIP() << why;
  Home home;
  BuildCyrillicHome(home);
  RunOptions o = OptionsFor(home);
  o.env["TERM"] = "xterm";
  o.env["DO_ZOZE_CODEPAGE"] = "866";
  RunResult r = RunToolOnPty(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("DOS.FILES -> " + k866.new_text), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("! Invalid line: " + k866.bad), std::string::npos);
  EXPECT_EQ(ReadFileBytes(home.kv()), RecordsAfterRun(home));
}

// --codepage decides for one report, over the variable, whatever that holds.
TEST(CodePageRuns, PreviewShowsTheCodePageNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string out;
  } cases[] = {
      {"--codepage 866", {"--codepage", "866"}, {}, Report(k866)},
      {"the variable", {}, {{"DO_ZOZE_CODEPAGE", "866"}}, Report(k866)},
      {"--tsv and the variable", {"--tsv"}, {{"DO_ZOZE_CODEPAGE", "866"}},
       TsvReport(k866)},
      {"--codepage over the variable", {"--codepage=437", "--tsv"},
       {{"DO_ZOZE_CODEPAGE", "866"}}, TsvReport(k437)},
      {"--codepage over an unknown variable", {"--codepage", "866"},
       {{"DO_ZOZE_CODEPAGE", "bogus"}}, Report(k866)},
      {"the last --codepage counts",
       {"--codepage", "737", "--codepage=866", "--tsv"}, {}, TsvReport(k866)},
      {"the default", {}, {}, Report(k437)},
      {"an empty variable", {}, {{"DO_ZOZE_CODEPAGE", ""}}, Report(k437)},
  };
  Home home;
  BuildCyrillicHome(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions o = OptionsFor(home);
    o.binary = PreviewPath();
    o.args = c.args;
    for (const auto& [k, v] : c.env) o.env[k] = v;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
  EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
  EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
}

// An unknown value ends either program with status 1 and its one line,
// before any file is opened: the home holds nothing, and the message is not
// "Cannot open". With files there, not one byte of them changes.
TEST(CodePageRuns, UnknownValueEndsTheRunBeforeAnyFile) {
  struct Case {
    const char* value;
    std::string shown;
  } cases[] = {
      {"1252", "1252"},
      {"cp866", "cp866"},
      {"0866", "0866"},
      {"866 ", "866 "},
      // The value is shown as text from the system: its characters, but
      // for controls, which show as their glyphs, so the line stays one.
      {"8\n6\r6\a\b", "8\u25D96\u266A6\u2022\u25D8"},
      {"866\xC3\xBC", "866\xC3\xBC"},
      {"\xE2\x80\xAE" "668", "\u0393\u00C7\u00AB" "668"},
  };
  for (const std::string& binary : {ToolPath(), PreviewPath()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(binary + " '" + c.value + "'");
      TempDir empty;
      RunOptions o = OptionsFor(empty);
      o.binary = binary;
      o.env["DO_ZOZE_CODEPAGE"] = c.value;
      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "Unknown code page '" + c.shown + kUnknownMessageEnd);
    }
    SCOPED_TRACE(binary + " on a home");
    Home home;
    BuildCyrillicHome(home);
    RunOptions o = OptionsFor(home);
    o.binary = binary;
    o.env["DO_ZOZE_CODEPAGE"] = "65001";
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Unknown code page '65001" + kUnknownMessageEnd);
    EXPECT_EQ(ReadFileBytes(home.kv()), home.records);
    EXPECT_EQ(ReadFileBytes(home.kvx()), home.index);
  }
}

// With no variable, the Windows build shows the machine's DOS code page,
// which Wine derives from the locale; one that is not among those known
// (Japanese, 932) gives 437, and the variable still wins. The locales need
// not be installed: Wine reads LC_ALL itself. The Linux build shows 437
// whatever the locale.
TEST(CodePageRuns, DefaultIsTheMachineCodePage) {
  struct Case {
    const char* locale;
    const char* variable;  // nullptr: unset
    const Shown* on_windows;
    const Shown* on_linux;
  } cases[] = {
      {"ru_RU.UTF-8", nullptr, &k866, &k437},
      {"ru_RU.UTF-8", "", &k866, &k437},
      {"de_DE.UTF-8", nullptr, &k850, &k437},
      {"el_GR.UTF-8", nullptr, &k737, &k437},
      {"C.UTF-8", nullptr, &k437, &k437},
      {"ja_JP.UTF-8", nullptr, &k437, &k437},
      {"de_DE.UTF-8", "866", &k866, &k866},
      {"ru_RU.UTF-8", "437", &k437, &k437},
  };
  Home home;
  BuildCyrillicHome(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + (c.variable ? c.variable : "-"));
    const Shown& shown =
        MachineCodePageFollowsLocale() ? *c.on_windows : *c.on_linux;
    RunOptions o = OptionsFor(home);
    o.binary = PreviewPath();
    o.args = {"--tsv"};
    o.locale = c.locale;
    if (c.variable) o.env["DO_ZOZE_CODEPAGE"] = c.variable;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, TsvReport(shown)) << "expected code page "
                                       << shown.code_page;
  }
  // do_zoze itself, once.
  RunOptions o = OptionsFor(home);
  o.locale = "ru_RU.UTF-8";
  RunResult r = RunTool(o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            ConsoleOfRun(home, MachineCodePageFollowsLocale() ? k866 : k437));
}

}  // namespace
