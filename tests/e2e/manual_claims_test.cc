// What the manual says, held against what the programs do. The manual's
// sources (doc/*.manual) are read for the system under test: the messages
// of the exit statuses, the lines of the preview's report, the demo's
// counts, the code pages, the echo of what was typed, and the crontab line
// that mails every failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "doc/manual.h"
#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

const std::string kSource = DO_ZOZE_SOURCE_DIR;

// The code pages the programs take, in the words of their refusal.
std::string CodePagesTaken() {
  TempDir home;
  RunOptions o = OptionsFor(home);
  o.env["DO_ZOZE_CODEPAGE"] = "1";
  const std::string err = RunTool(o).err;
  const std::string takes = "' in DO_ZOZE_CODEPAGE: it takes ";
  const size_t at = err.find(takes);
  const size_t end = err.find("\r\n", at);
  if (at == std::string::npos || end == std::string::npos) return "";
  return err.substr(at + takes.size(), end - at - takes.size());
}

ManualPage Page(const std::string& program, ManualSystem system) {
  ManualPage page;
  std::string error;
  const ManualFacts facts{DO_ZOZE_VERSION, CodePagesTaken()};
  EXPECT_TRUE(ReadManualPage(
      program, ReadFileBytes(kSource + "/doc/" + program + ".manual"), system,
      facts, page, error))
      << error;
  return page;
}

ManualSystem SystemUnderTest() {
  return TheToolUnderTest().windows ? ManualSystem::kWindows
                                    : ManualSystem::kLinux;
}

// The blocks of the section whose title ends with `title`.
const std::vector<Block>& SectionOf(const ManualPage& page,
                                    const std::string& title) {
  static const std::vector<Block> none;
  for (const Section& s : page.sections)
    if (s.title.size() >= title.size() &&
        s.title.compare(s.title.size() - title.size(), title.size(), title) ==
            0)
      return s.blocks;
  ADD_FAILURE() << page.program << " has no section " << title;
  return none;
}

// Runs of whitespace as one space.
std::string OneSpaced(const std::string& s) {
  std::string out;
  for (char c : s) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A pattern for `spans`: their text as it stands, a placeholder any text.
std::regex PatternOf(const Spans& spans) {
  std::string pattern;
  for (const Span& s : spans) {
    if (s.kind == Span::Kind::kPlaceholder ||
        s.kind == Span::Kind::kLiteralPlaceholder) {
      pattern += ".*";
      continue;
    }
    for (char c : OneSpaced(s.text)) {
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
        pattern += '\\';
      pattern += c;
    }
  }
  return std::regex(pattern);
}

// The literals in `blocks` and their bodies, each with its parts.
void CollectLiterals(const std::vector<Block>& blocks,
                     std::vector<Spans>& out) {
  for (const Block& b : blocks) {
    const auto in_literal = [](const Span& s) {
      return s.kind == Span::Kind::kLiteral ||
             s.kind == Span::Kind::kLiteralPlaceholder;
    };
    for (size_t k = 0; k < b.text.size();) {
      if (!in_literal(b.text[k])) {
        ++k;
        continue;
      }
      Spans literal;
      while (k < b.text.size() && in_literal(b.text[k]))
        literal.push_back(b.text[k++]);
      out.push_back(literal);
    }
    CollectLiterals(b.body, out);
  }
}

// The item of `blocks` whose term is `term`, or nullptr.
const Block* ItemOf(const std::vector<Block>& blocks, const std::string& term) {
  for (const Block& b : blocks)
    if (b.kind == Block::Kind::kItem && PlainSpans(b.text) == term) return &b;
  return nullptr;
}

// Whether one of the literals in the body of `status`'s item of the exit
// statuses, in the first of `pages` that has the item, reads `message`.
bool StatusSays(const std::vector<ManualPage>& pages, int status,
                const std::string& message, std::string& entry) {
  for (const ManualPage& page : pages) {
    const Block* item =
        ItemOf(SectionOf(page, "EXIT STATUS"), std::to_string(status));
    if (!item) continue;
    std::vector<Spans> literals;
    CollectLiterals(item->body, literals);
    for (const Spans& literal : literals) {
      entry += "\n  " + PlainSpans(literal);
      if (std::regex_match(message, PatternOf(literal))) return true;
    }
  }
  return false;
}

// The plain text of the item `term` of the exit statuses.
std::string StatusText(const ManualPage& page, const std::string& term) {
  const Block* item = ItemOf(SectionOf(page, "EXIT STATUS"), term);
  if (!item) return "";
  std::string text;
  for (const Block& b : item->body) text += PlainSpans(b.text) + " ";
  return OneSpaced(text);
}

// The last line that `text` ends with CR LF, from the CR or LF before it:
// a console's or a report's last line.
std::string LastLine(const std::string& text) {
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
    return "";
  const std::string lines = text.substr(0, text.size() - 2);
  const size_t start = lines.find_last_of("\r\n");
  return start == std::string::npos ? lines : lines.substr(start + 1);
}

// An advisory lock on a file held by the test, as another run's would be.
struct HeldLock {
  int fd = -1;
  ~HeldLock() {
    if (fd >= 0) close(fd);
  }
};

// Each way a run ends that the status table names, on a small home: the
// status the program gives, and its message (status 1, 2) or its report's
// place (the rest) read in the manual's item for that status.
TEST(ManualClaims, StatusesAndTheirMessages) {
  const std::vector<ManualPage> tool_pages = {
      Page("do_zoze", SystemUnderTest())};
  const std::vector<ManualPage> preview_pages = {
      Page("do_zoze_preview", SystemUnderTest()), tool_pages[0]};
  const ManualPage& tool_page = tool_pages[0];
  // The report's form.
  std::vector<Spans> literals;
  CollectLiterals(SectionOf(tool_page, "EXIT STATUS"), literals);
  std::vector<Spans> report_forms;
  for (const Spans& l : literals)
    if (PlainSpans(l).rfind("Error ", 0) == 0) report_forms.push_back(l);
  ASSERT_FALSE(report_forms.empty());

  struct Case {
    const char* name;
    bool preview;
    std::function<void(Home&, RunOptions&, HeldLock&)> setup;
    int status;
    const char* unsupported = nullptr;
  };
  const auto lock_index = [](int how) {
    return [how](Home& h, RunOptions&, HeldLock& held) {
      held.fd = open(h.kvx().c_str(), O_RDWR);
      ASSERT_EQ(flock(held.fd, how | LOCK_NB), 0);
    };
  };
  const auto index_entry_at = [](int32_t offset) {
    return [offset](Home& h, RunOptions&, HeldLock&) {
      WriteFileBytes(h.kvx(), IndexEntryBytes("AREA", offset));
    };
  };
  const Case cases[] = {
      {"an unknown code page", false,
       [](Home&, RunOptions& o, HeldLock&) { o.env["DO_ZOZE_CODEPAGE"] = "1"; },
       1},
      {"KAVOLIN too long", false,
       [](Home&, RunOptions& o, HeldLock&) {
         o.env["KAVOLIN"] = std::string(80, 'a');
       },
       1},
      {"no index", false,
       [](Home& h, RunOptions&, HeldLock&) { unlink(h.kvx().c_str()); }, 1},
      {"no record file", true,
       [](Home& h, RunOptions&, HeldLock&) { unlink(h.kv().c_str()); }, 1},
      {"no list of that name", false,
       [](Home&, RunOptions& o, HeldLock&) { o.args = {"nosuch.na"}; }, 1},
      {"no FILEBONE.NA", false,
       [](Home& h, RunOptions&, HeldLock&) { unlink(h.list().c_str()); }, 1},
      {"another run at the home", false, lock_index(LOCK_SH), 1,
       Unsupported(Needs::kLeaseAgainstTheTest)},
      {"a preview while a run updates", true, lock_index(LOCK_EX), 1,
       Unsupported(Needs::kLeaseAgainstTheTest)},
      {"an unknown option", true,
       [](Home&, RunOptions& o, HeldLock&) { o.args = {"--nosuch"}; }, 2},
      {"a record beyond the end", false, index_entry_at(724), 100},
      {"the preview, a record beyond the end", true, index_entry_at(724), 100},
      {"a file-size limit", false,
       [](Home&, RunOptions& o, HeldLock&) { o.file_size_limit = 100; }, 101,
       Unsupported(Needs::kFileSizeLimit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unsupported) {
      std::cout << "Not held here, " << c.name << ": " << c.unsupported << "\n";
      continue;
    }
    Home home;
    BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "New text"));
    RunOptions o = OptionsFor(home);
    if (c.preview) o.binary = PreviewPath();
    HeldLock held;
    c.setup(home, o, held);
    const RunResult r = RunTool(o);
    if (r.status != c.status) {
      ADD_FAILURE() << "status " << r.status << ", not " << c.status << ": "
                    << r.out << r.err;
      continue;
    }
    const std::vector<ManualPage>& pages =
        c.preview ? preview_pages : tool_pages;
    std::string entry;
    if (c.status <= 2) {
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(StatusSays(pages, c.status, LastLine(r.err), entry))
          << "the manual's status " << c.status << " does not say \""
          << LastLine(r.err) << "\"; it says:" << entry;
      continue;
    }
    const std::string report = LastLine(r.out);
    EXPECT_EQ(r.out, report + "\r\n");
    bool formed = false;
    for (const Spans& form : report_forms)
      formed = formed || std::regex_match(report, PatternOf(form));
    EXPECT_TRUE(formed) << report;
    const std::string place = report.substr(
        report.find(" at ") + 4, report.size() - report.find(" at ") - 5);
    EXPECT_TRUE(StatusSays(pages, c.status, place, entry))
        << "the manual's status " << c.status << " does not name \"" << place
        << "\"; it names:" << entry;
  }
  // The system's own numbers, under "other".
  const std::string other = StatusText(tool_page, "other");
  const std::string negative =
      std::to_string(ErrorNumber(SystemError::kNegativeSeek));
  EXPECT_NE(other.find(negative + " for a negative record offset"),
            std::string::npos)
      << other;
  Home home;
  BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "New text"));
  WriteFileBytes(home.kvx(), IndexEntryBytes("AREA", -1));
  EXPECT_EQ(RunTool(OptionsFor(home)).status,
            ErrorNumber(SystemError::kNegativeSeek));
}

// Every line of a report is one of the forms the manual gives, and each
// form is seen: one home and list that make them all, the invalid lines
// past the first 65,535 included.
TEST(ManualClaims, TheReportsLines) {
  const ManualPage page = Page("do_zoze_preview", SystemUnderTest());
  std::vector<std::regex> forms;
  std::vector<std::string> form_texts;
  for (const Block& b : SectionOf(page, "REPORT"))
    if (b.kind == Block::Kind::kExample)
      for (const Spans& line : b.lines) {
        forms.push_back(PatternOf(line));
        form_texts.push_back(PlainSpans(line));
      }
  ASSERT_EQ(forms.size(), 8u);

  Home home;
  std::string list = ListLine("CHANGED", "New text") +
                     ListLine("SAME", "Same text") +
                     ListLine("changed", "Repeated text") +
                     ListLine("ELSEWHERE", "Not carried");
  for (int k = 0; k < 65537; ++k) list += "invalid\r\n";
  BuildHome(home,
            {{"CHANGED", "Old"}, {"SAME", "Same text"}, {"ABSENT", "Old"}},
            list);
  RunOptions o = OptionsFor(home);
  o.binary = PreviewPath();
  const RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<bool> seen(forms.size());
  const std::string end = ReportLineEnd();
  size_t lines = 0;
  for (size_t at = 0; at < r.out.size();) {
    const size_t to = r.out.find(end, at);
    ASSERT_NE(to, std::string::npos);
    const std::string line = r.out.substr(at, to - at);
    at = to + end.size();
    ++lines;
    bool matched = false;
    for (size_t k = 0; k < forms.size(); ++k)
      if (std::regex_match(line, forms[k])) {
        matched = true;
        seen[k] = true;
      }
    ASSERT_TRUE(matched) << "a report line that the manual does not show: "
                         << line;
  }
  EXPECT_EQ(lines, 3 + 65535 + 1 + 1 + 1 + 1u);
  for (size_t k = 0; k < forms.size(); ++k)
    EXPECT_TRUE(seen[k]) << "no report line of the form " << form_texts[k];
}

// The demo's counts as the first steps give them: the preview's summary
// before and after the run, and the run's count.
TEST(ManualClaims, TheDemosCounts) {
  const ManualPage page = Page("do_zoze", ManualSystem::kWindows);
  std::vector<Spans> literals;
  CollectLiterals(SectionOf(page, "FIRST STEPS: THE DEMO"), literals);
  std::vector<std::string> summaries;
  std::string count;
  for (const Spans& l : literals) {
    const std::string text = OneSpaced(PlainSpans(l));
    if (text.rfind("summary: ", 0) == 0) summaries.push_back(text);
    if (text.find(" FILEBONE areas found and changed") != std::string::npos)
      count = text;
  }
  ASSERT_EQ(summaries.size(), 2u);
  ASSERT_FALSE(count.empty());

  TempDir home;
  for (const char* name : {"AREAFILE.KVX", "AREAFILE.KV", "FILEBONE.NA"})
    WriteFileBytes(home / name, ReadFileBytes(kSource + "/demo/home/" + name));
  RunOptions preview = OptionsFor(home);
  preview.binary = PreviewPath();
  RunResult before = RunTool(preview);
  const auto summary_of = [](const std::string& out) {
    const size_t at = out.rfind("summary: ");
    return at == std::string::npos ? "" : OneSpaced(out.substr(at));
  };
  EXPECT_EQ(summary_of(before.out), summaries[0]);
  RunResult run = RunTool(OptionsFor(home));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LastLine(run.err), "■ " + count);
  EXPECT_EQ(summary_of(RunTool(preview).out), summaries[1]);
}

// The first steps of README.txt, run in cmd as they stand, from a folder
// that holds what the ZIP holds, with a TEMP whose name holds a space: the
// copy is made, previewed, run on and removed, and a folder named like
// TEMP's part before the space is left alone.
TEST(ManualClaims, TheFirstStepsInCmd) {
  if (!TheToolUnderTest().windows) GTEST_SKIP() << "cmd is Windows'";
  const ManualPage page = Page("do_zoze", ManualSystem::kWindows);
  std::string steps;
  for (const Block& b : SectionOf(page, "FIRST STEPS: THE DEMO"))
    for (const Spans& line : b.lines) steps += PlainSpans(line) + "\r\n";
  ASSERT_NE(steps, "");
  const auto windows_name = [](std::string path) {
    for (char& c : path)
      if (c == '/') c = '\\';
    return "Z:" + path;
  };
  TempDir top;
  const std::string folder = top / "do_zoze";
  const std::string temp = top / "Sys Op";
  const std::string decoy = top / "Sys";
  for (const std::string& dir :
       {folder, folder + "/demo", folder + "/demo/home", temp, decoy})
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
  WriteFileBytes(decoy + "/keep.txt", "keep");
  WriteFileBytes(folder + "/do_zoze.exe", ReadFileBytes(ToolPath()));
  WriteFileBytes(folder + "/do_zoze_preview.exe", ReadFileBytes(PreviewPath()));
  for (const char* name : {"AREAFILE.KVX", "AREAFILE.KV", "FILEBONE.NA"})
    WriteFileBytes(folder + "/demo/home/" + name,
                   ReadFileBytes(kSource + "/demo/home/" + name));
  const std::string script = top / "steps.cmd";
  WriteFileBytes(script, "@echo off\r\nset \"TEMP=" + windows_name(temp) +
                             "\"\r\ncd /d \"" + windows_name(folder) +
                             "\"\r\n" + steps);
  RunOptions o;
  o.binary = "cmd.exe";
  o.args = {"/c", windows_name(script)};
  const RunResult r = RunTool(o);
  EXPECT_NE(r.out.find("summary: 8 changed, 1 same"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find(" FILEBONE areas found and changed\r\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFileBytes(decoy + "/keep.txt"), "keep");
  EXPECT_FALSE(std::filesystem::exists(temp + "/zoze-demo"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/demo/home/AREAFILE.KV"));
}

// The code pages that the manual pages, README.txt and the preview's help
// name are those that the programs take.
TEST(ManualClaims, TheCodePages) {
  const std::string taken = CodePagesTaken();
  ASSERT_NE(taken.find("437, "), std::string::npos) << taken;
  for (const char* made : {"do_zoze.1", "do_zoze_preview.1", "README.txt"})
    EXPECT_NE(OneSpaced(ReadFileBytes(MadeManualFile(made))).find(taken),
              std::string::npos)
        << made;
  RunOptions help;
  help.binary = PreviewPath();
  help.args = {"--help"};
  EXPECT_NE(OneSpaced(RunTool(help).out).find(taken), std::string::npos);
}

// What was typed is echoed as its characters, but the controls as the
// glyphs of their bytes, so the message stays one line: the preview's
// unknown option, and a code page value.
TEST(ManualClaims, EchoesShowTheCharactersTyped) {
  const std::string typed =
      "--b\xC3\xBC"
      "cher\a\n";  // ü, BEL, LF
  const std::string shown =
      "--b\xC3\xBC"
      "cher\xE2\x80\xA2\xE2\x97\x99";
  TempDir home;
  RunOptions preview = OptionsFor(home);
  preview.binary = PreviewPath();
  preview.args = {typed};
  RunResult r = RunTool(preview);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'" + shown + "'"), std::string::npos) << r.err;
  RunOptions tool = OptionsFor(home);
  tool.env["DO_ZOZE_CODEPAGE"] = typed;
  r = RunTool(tool);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Unknown code page '" + shown + "'"), std::string::npos)
      << r.err;
}

// `command` as cron hands it to the shell: up to the first '%' that is
// not escaped (the rest is standard input), every "\%" a '%'.
std::string AsCronRunsIt(const std::string& command) {
  std::string out;
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '\\' && i + 1 < command.size() && command[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (command[i] == '%') {
      break;
    } else {
      out += command[i];
    }
  }
  return out;
}

// The crontab entry of RUNNING IT UNATTENDED, run through sh as cron runs
// it, with the tool where the package puts it on cron's PATH: silent for a
// run that did its job, and otherwise its output, the mail, holds the exit
// status and the console's last line (and the report of a failure).
TEST(ManualClaims, TheCronEntryMailsEveryFailure) {
  if (TheToolUnderTest().windows) GTEST_SKIP() << "Windows has no cron";
  const ManualPage page = Page("do_zoze", ManualSystem::kLinux);
  std::string command;
  const std::regex entry("^([0-9*,/-]+ ){5}(.*)$");
  for (const Block& b : SectionOf(page, "RUNNING IT UNATTENDED"))
    for (const Spans& line : b.lines) {
      std::smatch m;
      const std::string text = PlainSpans(line);
      if (std::regex_match(text, m, entry)) command = m[2];
    }
  ASSERT_FALSE(command.empty()) << "no crontab entry";
  command = AsCronRunsIt(command);

  TempDir bin;
  std::string launch;
  for (const std::string& word : LaunchCommand(ToolPath()))
    launch += " '" + word + "'";
  WriteFileBytes(bin / "do_zoze", "#!/bin/sh\nexec" + launch + " \"$@\"\n");
  ASSERT_EQ(chmod((bin / "do_zoze").c_str(), 0755), 0);

  struct Case {
    const char* name;
    std::function<void(Home&)> spoil;
    int status;
    std::string report;
  } cases[] = {
      {"a run that did its job", [](Home&) {}, 0, ""},
      {"an orderly end", [](Home& h) { unlink(h.kv().c_str()); }, 1, ""},
      {"a failure",
       [](Home& h) { WriteFileBytes(h.kvx(), IndexEntryBytes("AREA", 724)); },
       100, "Error 100 at read AREAFILE.KV.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    BuildHome(home, {{"AREA", "Old"}}, ListLine("AREA", "New text"));
    c.spoil(home);
    std::string here = command;
    for (size_t at; (at = here.find("/srv/mgr")) != std::string::npos;)
      here.replace(at, 8, home.dir.path);
    RunOptions o;
    o.binary = "/bin/sh";
    o.args = {"-c", here};
    o.env = {{"PATH", bin.path + ":/usr/bin:/bin"},
             {"HOME", home.dir.path},
             {"SHELL", "/bin/sh"}};
    const RunResult r = RunTool(o);
    const std::string mail = r.out + r.err;
    const std::string log = ReadFileBytes(home.dir / "do_zoze.log");
    ASSERT_NE(log, "") << "the console went to no log";
    if (c.status == 0) {
      EXPECT_EQ(mail, "");
      continue;
    }
    // The console's last line that is not blank, as the log holds it.
    std::string last;
    std::string line;
    for (char ch : log + "\n") {
      if (ch == '\r' || ch == '\n') {
        if (line.find_first_not_of(' ') != std::string::npos) last = line;
        line.clear();
      } else {
        line += ch;
      }
    }
    EXPECT_NE(mail.find(last), std::string::npos) << mail;
    EXPECT_TRUE(std::regex_search(
        mail,
        std::regex("(^|[^0-9])" + std::to_string(c.status) + "([^0-9]|$)")))
        << mail;
    EXPECT_NE(mail.find(c.report), std::string::npos) << mail;
  }
}

}  // namespace
