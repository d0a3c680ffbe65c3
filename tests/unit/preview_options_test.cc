/*
 * Runs ParsePreviewOptions over a table of command lines and compares the action and the message,
 * then, for a run, the settings and the list's name. The cases share nothing, so their order does
 * not matter. Messages that list code pages are built from kKnown, so the expected text follows
 * whatever KnownCodePages gives.
 */
#include "tool/preview_options.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The code pages taken, as the messages list them (code_page_test.cc holds
// the list's form).
const std::string kKnown = KnownCodePages();

// The rows fill these members by position, so a member added or moved here means going through the
// whole table.
struct Case {
  const char* name;
  std::vector<std::string_view> args;
  bool slash_is_help;
  PreviewAction action;
  bool tsv;
  int code_page;
  const char* list_name;  // null: none given
  // A string, not a pointer to a literal, because some rows join their message with kKnown at run
  // time.
  std::string problem;
};

TEST(PreviewOptions, Table) {
  using A = PreviewAction;
  const Case cases[] = {
      {"nothing", {}, false, A::kRun, false, 0, nullptr, ""},
      {"-h", {"-h"}, false, A::kHelp, false, 0, nullptr, ""},
      {"--help, before an unknown option", {"--help", "-x"}, false, A::kHelp,
       false, 0, nullptr, ""},
      {"--version", {"--version"}, false, A::kVersion, false, 0, nullptr, ""},
      // Windows users ask with /?; elsewhere it is a list's name.
      {"/? where it asks for help", {"/?"}, true, A::kHelp, false, 0, nullptr,
       ""},
      {"/? where it is a name", {"/?"}, false, A::kRun, false, 0, "/?", ""},
      {"/? after --, a name everywhere", {"--", "/?"}, true, A::kRun, false, 0,
       "/?", ""},
      {"unknown short option", {"-x"}, false, A::kUsageError, false, 0,
       nullptr, "unknown option '-x'"},
      {"unknown long option after --tsv", {"--tsv", "--all"}, false,
       A::kUsageError, false, 0, nullptr, "unknown option '--all'"},
      {"--codepage without a code page", {"--tsv", "--codepage"}, false,
       A::kUsageError, false, 0, nullptr,
       std::string("--codepage needs a code page: ") + kKnown},
      {"--codepage with an unknown one", {"--codepage", "1252", "FILEBONE.NA"},
       false, A::kUsageError, false, 0, nullptr,
       std::string("unknown code page '1252' for --codepage: it takes ") +
           kKnown},
      {"--codepage= with nothing behind it", {"--codepage="}, false,
       A::kUsageError, false, 0, nullptr,
       std::string("unknown code page '' for --codepage: it takes ") + kKnown},
      {"--codepages is no option", {"--codepages", "866"}, false,
       A::kUsageError, false, 0, nullptr, "unknown option '--codepages'"},
      {"--codepage N and --codepage=N: the last counts",
       {"--codepage", "866", "--codepage=850", "--tsv"}, false, A::kRun, true,
       850, nullptr, ""},
      {"an option after the list's name", {"FILEBONE.NA", "--tsv"}, false,
       A::kUsageError, false, 0, nullptr,
       "unexpected '--tsv' after the list file's name"},
      {"-- makes the next argument the list's name", {"--tsv", "--", "--tsv"},
       false, A::kRun, true, 0, "--tsv", ""},
      {"a lone - is a name", {"-"}, false, A::kRun, false, 0, "-", ""},
      {"the list's name alone", {"FILEBONE.NA"}, false, A::kRun, false, 0,
       "FILEBONE.NA", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewOptions o = ParsePreviewOptions(c.args, c.slash_is_help);
    EXPECT_EQ(o.action, c.action);
    // Checked for every action, so a run, help or version must leave the message empty.
    EXPECT_EQ(o.problem, c.problem);
    // Past this point only runs are compared. The settings in other rows are fillers: "--tsv
    // --all" has tsv false though --tsv came first.
    if (c.action != A::kRun) continue;
    EXPECT_EQ(o.tsv, c.tsv);
    EXPECT_EQ(o.code_page, c.code_page);
    // list_name is empty when none was given, so this flag is what says whether there was a name.
    EXPECT_EQ(o.list_named, c.list_name != nullptr);
    EXPECT_EQ(o.list_name, c.list_name ? c.list_name : "");
  }
}

}  // namespace
