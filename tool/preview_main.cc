/*
 * Turns the command line into one of four outcomes: help, version, a usage error or the preview
 * run. main starts the platform, checks the program's rights, then gathers the arguments and has
 * ParsePreviewOptions pick the action. Help and version text go through Show, which ends the run
 * with status 0; a usage error ends it with status 2.
 */
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/run.h"
#include "platform/standard_output.h"
#include "platform/system.h"
#include "text/word_wrap.h"
#include "tool/preview.h"
#include "tool/preview_options.h"
#include "tool/run_start.h"

namespace {

constexpr int kUsageErrorStatus = 2;

constexpr const char* kHelpHead =
    "Usage: do_zoze_preview [--tsv] [--codepage N] [--] [LIST-FILE]\n"
    "Shows what do_zoze would change in the area descriptions of the\n"
    "manager whose home directory is KAVOLIN, from LIST-FILE (default\n"
    "FILEBONE.NA), and changes nothing.\n"
    "\n"
    "  --tsv          only the index entries: STATUS, TAG, OLD, NEW, tab-separated\n";
constexpr const char* kHelpLine =
    "  -h, --help     show this help\n";
constexpr const char* kHelpSlash = "  /?             show this help\n";
constexpr const char* kHelpTail =
    "  --version      show the version\n"
    "  --             end of the options\n"
    "\n"
    "Exit status: 0 when it ran, 1 when DO_ZOZE_CODEPAGE names no code page\n"
    "above, a file cannot be opened or found, do_zoze is updating the area\n"
    "files, memory is short or KAVOLIN is too long, 2 for a usage error, else\n"
    "do_zoze's error numbers.\n";

// The code pages are named from their table, so that one added there is
// in the help too.
std::string CodePageOptionHelp() {
  // Both prefixes are 17 characters wide, so the wrapped lines start in the same column as the
  // other options' descriptions.
  return WrapWords("show bytes 80h-FFh in DOS code page N, one of " +
                       KnownCodePages() +
                       "; without it DO_ZOZE_CODEPAGE, else 437 (on Windows "
                       "the machine's DOS code page when it is one of these)",
                   "  --codepage N   ", "                 ", 74);
}

// On standard output, with the system's line ends.
[[noreturn]] void Show(const std::string& text) {
  OutWriteLines(text);
  OutFlush();
  EndRun(0);
}

}  // namespace

int main(int argc, char** argv) {
  PlatformStart(argc, argv);
  // Stands before the parsing, so that a run with rights not its user's is refused even for
  // --help.
  RefuseSetId("do_zoze_preview");
  std::vector<std::string_view> args;
  for (int n = 1; n <= ArgCount(); ++n) args.push_back(Arg(n));
  const PreviewOptions options =
      ParsePreviewOptions(args, SlashQuestionAsksForHelp());
  switch (options.action) {
    // Show and EndRun never return, so no case falls into the next; only kRun leaves the switch.
    case PreviewAction::kHelp:
      // The /? line is shown under the same condition that makes the parser accept it.
      Show(std::string(kHelpHead) + CodePageOptionHelp() + kHelpLine +
           (SlashQuestionAsksForHelp() ? kHelpSlash : "") + kHelpTail);
    case PreviewAction::kVersion:
      Show("do_zoze_preview " DO_ZOZE_VERSION "\n");
    case PreviewAction::kUsageError:
      WriteNameLn("do_zoze_preview: ", options.problem,
                  "; do_zoze_preview --help shows the usage");
      EndRun(kUsageErrorStatus);
    case PreviewAction::kRun:
      break;
  }
  RunPreview(options);
}
