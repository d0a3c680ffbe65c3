/*
 * Settles the run's code page from one environment variable, or ends the run.
 */
#include "tool/code_page_choice.h"

#include <string>

#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/run.h"
#include "platform/system.h"
#include "tool/run_start.h"

void ChooseCodePage() {
  const std::string value = GetEnv("DO_ZOZE_CODEPAGE");
  if (value.empty()) {
    UseCodePage(MachineCodePage());
    return;
  }
  // An unknown name is caught here only through UseCodePage returning false for CodePageNamed's
  // result.
  if (UseCodePage(CodePageNamed(value))) return;
  WriteNameLn("Unknown code page '", value,
              "' in DO_ZOZE_CODEPAGE: it takes " + KnownCodePages());
  EndRun(kOrderlyEndStatus);
}
