// The preview's command line: options, then at most the list file's name.
//
//   do_zoze_preview [-h | --help] [--version] [--tsv] [--codepage N] [--]
//                   [LIST-FILE]
//
// Options come before the name; "--" ends them, so that a list whose name
// begins with '-' can be named. A lone "-" is a name. Options are taken from
// left to right: the first of --help, --version or a usage error decides.
// --codepage N may also be written --codepage=N; the last one counts.
// Where the system's users ask for help with "/?" (Windows), that is
// --help too; elsewhere it is a name.
#ifndef DO_ZOZE_TOOL_PREVIEW_OPTIONS_H_
#define DO_ZOZE_TOOL_PREVIEW_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

enum class PreviewAction { kRun, kHelp, kVersion, kUsageError };

struct PreviewOptions {
  PreviewAction action = PreviewAction::kRun;
  bool tsv = false;             // --tsv: the entries alone, tab-separated
  int code_page = 0;            // --codepage N: a known code page; 0 if none
  bool list_named = false;      // a list-file name was given,
  std::string_view list_name;   // this one
  // kUsageError: what is wrong, in a few words of ASCII, with the argument
  // it is about as typed: text from the system, shown as WriteNameLn shows
  // it, which leaves printable ASCII as it is.
  std::string problem;
};

// Reads the arguments that follow the program's name; list_name points
// into them. `slash_question_is_help` says whether "/?" asks for help here
// (SlashQuestionAsksForHelp).
PreviewOptions ParsePreviewOptions(const std::vector<std::string_view>& args,
                                   bool slash_question_is_help);

#endif  // DO_ZOZE_TOOL_PREVIEW_OPTIONS_H_
