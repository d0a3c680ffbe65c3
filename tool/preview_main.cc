#include <string>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "platform/standard_output.h"
#include "platform/start.h"
#include "tool/preview.h"
#include "tool/preview_options.h"

namespace {

constexpr int kUsageErrorStatus = 2;

constexpr const char* kHelpHead =
    "Usage: do_zoze_preview [--tsv] [--] [LIST-FILE]\n"
    "Shows what do_zoze would change in the area descriptions of the\n"
    "manager whose home directory is KAVOLIN, from LIST-FILE (default\n"
    "FILEBONE.NA), and changes nothing.\n"
    "\n"
    "  --tsv       only the index entries: STATUS, TAG, OLD, NEW, tab-separated\n"
    "  -h, --help  show this help\n";
constexpr const char* kHelpSlash = "  /?          show this help\n";
constexpr const char* kHelpTail =
    "  --version   show the version\n"
    "  --          end of the options\n"
    "\n"
    "Exit status: 0 when it ran, 1 when a file cannot be opened or found or\n"
    "memory is short, 2 for a usage error, else do_zoze's error numbers.\n";

[[noreturn]] void Show(const std::string& text) {
  OutWrite(text);
  OutFlush();
  EndRun(0);
}

}  // namespace

int main(int argc, char** argv) {
  PlatformStart(argc, argv);
  const PreviewOptions options = ParsePreviewOptions();
  switch (options.action) {
    case PreviewAction::kHelp:
      Show(std::string(kHelpHead) +
           (SlashQuestionAsksForHelp() ? kHelpSlash : "") + kHelpTail);
    case PreviewAction::kVersion:
      Show("do_zoze_preview " DO_ZOZE_VERSION "\n");
    case PreviewAction::kUsageError:
      WriteLn("do_zoze_preview: " + options.problem +
              "; do_zoze_preview --help shows the usage");
      EndRun(kUsageErrorStatus);
    case PreviewAction::kRun:
      break;
  }
  RunPreview(options);
}
