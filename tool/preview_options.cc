#include "tool/preview_options.h"

#include "platform/environment.h"

namespace {

PreviewOptions UsageError(std::string problem) {
  PreviewOptions o;
  o.action = PreviewAction::kUsageError;
  o.problem = std::move(problem);
  return o;
}

}  // namespace

PreviewOptions ParsePreviewOptions() {
  PreviewOptions o;
  int n = 1;
  for (; n <= ArgCount(); ++n) {
    std::string_view a = Arg(n);
    if (a == "--") {
      ++n;
      break;
    }
    if (a == "/?" && SlashQuestionAsksForHelp()) {
      o.action = PreviewAction::kHelp;
      return o;
    }
    if (a.size() < 2 || a[0] != '-') break;  // the list's name
    if (a == "-h" || a == "--help") {
      o.action = PreviewAction::kHelp;
      return o;
    }
    if (a == "--version") {
      o.action = PreviewAction::kVersion;
      return o;
    }
    if (a == "--tsv") {
      o.tsv = true;
      continue;
    }
    return UsageError("unknown option '" + std::string(a) + "'");
  }
  if (n <= ArgCount()) {
    o.list_named = true;
    o.list_name = Arg(n);
    ++n;
  }
  if (n <= ArgCount())
    return UsageError("unexpected '" + std::string(Arg(n)) +
                      "' after the list file's name");
  return o;
}
