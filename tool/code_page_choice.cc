#include "tool/code_page_choice.h"

#include <string>

#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "tool/run_start.h"

void ChooseCodePage() {
  const std::string value = GetEnv("DO_ZOZE_CODEPAGE");
  if (value.empty()) {
    UseCodePage(MachineCodePage());
    return;
  }
  if (UseCodePage(CodePageNamed(value))) return;
  // The value as it is, but that a line control in it would break the
  // message's one line or ring the bell.
  std::string shown = value;
  for (char& c : shown)
    if (c == '\r' || c == '\n' || c == '\a' || c == '\b') c = '?';
  WriteLn("Unknown code page '" + shown + "' in DO_ZOZE_CODEPAGE: it takes " +
          KnownCodePages());
  EndRun(kOrderlyEndStatus);
}
