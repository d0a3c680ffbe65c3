/*
 * Reads the arguments once, left to right, into a PreviewOptions. Help, version and errors return
 * at once, while --tsv and --codepage are noted and the loop goes on. The index n outlives the
 * loop and then stands on the list's name, if there is one.
 */
#include "tool/preview_options.h"

#include "platform/code_page.h"

namespace {

// Starts from a fresh record, so options read before the error are dropped.
PreviewOptions UsageError(const std::string& problem) {
  PreviewOptions o;
  o.action = PreviewAction::kUsageError;
  o.problem = problem;
  return o;
}

constexpr std::string_view kCodePageOption = "--codepage";

}  // namespace

PreviewOptions ParsePreviewOptions(const std::vector<std::string_view>& args,
                                   bool slash_question_is_help) {
  // Numbered from 1, as the command line's own are.
  const auto ArgCount = [&args] { return static_cast<int>(args.size()); };
  const auto Arg = [&args](int n) { return args[static_cast<size_t>(n - 1)]; };
  PreviewOptions o;
  int n = 1;
  for (; n <= ArgCount(); ++n) {
    std::string_view a = Arg(n);
    if (a == "--") {
      // Steps past the "--": for "-- -x", n becomes 2 and -x is the name.
      ++n;
      break;
    }
    if (a == "/?" && slash_question_is_help) {
      o.action = PreviewAction::kHelp;
      return o;
    }
    // The size test also keeps a[0] from being read in an empty argument.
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
    if (a.substr(0, kCodePageOption.size()) == kCodePageOption &&
        (a.size() == kCodePageOption.size() ||
         a[kCodePageOption.size()] == '=')) {
      std::string_view value;
      if (a.size() > kCodePageOption.size()) {
        // The option has 10 characters, so "--codepage=437" gives the value from index 11, "437".
        value = a.substr(kCodePageOption.size() + 1);
      } else if (n < ArgCount()) {
        // Takes the next argument whatever it looks like, even "--tsv".
        value = Arg(++n);
      } else {
        return UsageError("--codepage needs a code page: " + KnownCodePages());
      }
      o.code_page = CodePageNamed(value);
      if (o.code_page == 0)
        return UsageError("unknown code page '" + std::string(value) +
                          "' for --codepage: it takes " + KnownCodePages());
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
