// The manual as the build makes it: what make_manual writes from its
// sources, pages that groff renders without a warning, and a README.txt
// that reads as a text for Windows.
#include "doc/manual.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_files.h"
#include "tests/support/tool_runner.h"
#include "tests/support/tool_system.h"

namespace {

const char* const kMade[] = {"do_zoze.1", "do_zoze_preview.1", "README.txt"};

// The build under test (a cross build's with a make_manual of its own
// making) holds what this build's make_manual writes from the sources now.
TEST(Manual, TheBuildHoldsWhatTheGeneratorWrites) {
  TempDir out;
  RunOptions o;
  o.binary = MAKE_MANUAL_BINARY;
  o.args = {DO_ZOZE_SOURCE_DIR, out.path};
  RunResult r = RunTool(o);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : kMade) {
    SCOPED_TRACE(name);
    const std::string made = ReadFileBytes(out / name);
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(made == ReadFileBytes(MadeManualFile(name)))
        << MadeManualFile(name) << " is not what the sources make: build again";
  }
}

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
TEST(Manual, PagesRenderWithoutWarnings) {
  const std::string groff = FindProgram("groff");
  if (groff.empty()) GTEST_SKIP() << "groff is not installed";
  for (const char* page : {kMade[0], kMade[1]}) {
    for (const std::string device : {"-Tutf8", "-Tascii"}) {
      SCOPED_TRACE(std::string(page) + " " + device);
      RunOptions o;
      o.binary = groff;
      o.args = {"-man", device, "-ww", "-z", MadeManualFile(page)};
      o.env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
      RunResult r = RunTool(o);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
    }
  }
}

// Notepad on Windows 7 reads it in any code page and a console shows it
// whole: printable ASCII in CR LF lines of at most 79 characters. Nothing of
// Markdown or of a Linux system is in it: a part of the manual that is for
// Linux alone and was not marked so would show.
TEST(Manual, ReadmeTxtIsATextForWindows) {
  const std::string text = ReadFileBytes(MadeManualFile(kMade[2]));
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t line = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n')
          << "line " << line << ": a CR with no LF";
      continue;
    }
    if (c == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r')
          << "line " << line << ": LF alone";
      EXPECT_LE(column, 79u) << "line " << line;
      ++line;
      column = 0;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 && c < 0x7F)
        << "line " << line << ": byte " << static_cast<int>(c);
    ++column;
  }
  for (const char* mark :
       {"```", "`", "**", "](", "/dev/", "/usr/", "/srv/", "/etc/", "zcat",
        "cron", "set-user", "sudo", "ulimit", "$(", "KAVOLIN=/", "root"})
    EXPECT_EQ(text.find(mark), std::string::npos) << mark;
  EXPECT_EQ(
      text.rfind("do_zoze for Windows, version " DO_ZOZE_VERSION "\r\n", 0),
      0u);
}

// The source's rules, each in a small page: what each system reads, and
// the errors that name their line.
TEST(Manual, SourceRules) {
  const ManualFacts facts{"9.9", "1 or 2"};
  const auto read = [&](const std::string& source, ManualSystem system,
                        std::string& error) {
    ManualPage page;
    error.clear();
    return ReadManualPage("p", source, system, facts, page, error)
               ? page
               : ManualPage{};
  };
  const auto text = [&](const std::string& source, ManualSystem system) {
    std::string error, out;
    const ManualPage page = read(source, system, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(ManualPlainText({page}, out, error)) << error;
    return out;
  };
  struct Case {
    const char* name;
    const char* source;
    const char* linux_text;
    const char* windows_text;
  } cases[] = {
      {"inline parts", "= T\n\nA {linux:L}{windows:W} b.\n",
       "T\r\n\r\nA L b.\r\n", "T\r\n\r\nA W b.\r\n"},
      {"a part that leaves nothing", "= T\n\nA\n{windows:W}\nb.\n",
       "T\r\n\r\nA b.\r\n", "T\r\n\r\nA W b.\r\n"},
      {"block parts and notes", "// note\n= T\n{linux}\n\nL\n{end}\n",
       "T\r\n\r\nL\r\n", "T\r\n\r\n"},
      {"facts, and a literal quoted where it holds a space",
       "= T\n\n{version} `x` `{code-pages}` _N_ do_zoze_p.\n",
       "T\r\n\r\n9.9 x \"1 or 2\" N do_zoze_p.\r\n", nullptr},
      {"terms, bullets and examples",
       "= T\n\n: 0\n  Done.\n: 12345678\n  Long.\n\n- a\n  b\n\n      $ x\n"
       "\nc\n\n    $ y\n",
       "T\r\n\r\n  0      Done.\r\n  12345678\r\n         Long.\r\n\r\n"
       "  - a b\r\n\r\n        $ x\r\n\r\nc\r\n\r\n    $ y\r\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(c.source, ManualSystem::kLinux), c.linux_text);
    EXPECT_EQ(text(c.source, ManualSystem::kWindows),
              c.windows_text ? c.windows_text : c.linux_text);
  }
  for (const std::string bad :
       {"= T\n\n`open\n", "= T\n\n{nosuch}\n", "= T\n{linux}\nx\n",
        "= T\n\nx\n   y\n", "= T\n\n{end}\n", "= T\n\na }\n"}) {
    SCOPED_TRACE(bad);
    std::string error;
    read(bad, ManualSystem::kLinux, error);
    EXPECT_EQ(error.rfind("doc/p.manual:", 0), 0u) << error;
  }
  // The page: minus signs and straight quotes where text is copied, a
  // hyphen inside a word, and no line that roff would take for a request.
  std::string error;
  const ManualPage page =
      read("= T\n\nread-only `--tsv` 'q'\n.x\n\n    grep '-v'\n",
           ManualSystem::kLinux, error);
  EXPECT_NE(
      ManualPageRoff(page, facts)
          .find(".SH T\nread-only \\fB\\-\\-tsv\\fR 'q'\n\\&.x\n.PP\n.RS\n"
                ".EX\ngrep \\(aq\\-v\\(aq\n.EE\n.RE\n"),
      std::string::npos)
      << ManualPageRoff(page, facts);
}

}  // namespace
