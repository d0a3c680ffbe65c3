/*
 * Settles the code page from an environment variable, falling back to the machine's own, and ends
 * the run after one console line when the name given is not accepted.
 */
#include "tool/code_page_choice.h"

#include <string>

#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "tool/one_line_echo.h"
#include "tool/run_start.h"

void ChooseCodePage() {
  const std::string value = GetEnv("DO_ZOZE_CODEPAGE");
  if (value.empty()) {
    UseCodePage(MachineCodePage());
    return;
  }
  if (UseCodePage(CodePageNamed(value))) return;
  WriteLn("Unknown code page '" + OneLineEcho(value) +
          "' in DO_ZOZE_CODEPAGE: it takes " +
          KnownCodePages());
  EndRun(kOrderlyEndStatus);
}
