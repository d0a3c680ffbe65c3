/*
 * Runs the whole update as one fixed sequence that ends with status 0. The steps return nothing to
 * each other: a step that cannot go on ends the run itself.
 */
#include "tool/program_run.h"

#include <string>

#include "platform/console.h"
#include "platform/run.h"
#include "platform/system.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/code_page_choice.h"
#include "tool/run_start.h"
#include "tool/run_state.h"
#include "tool/update_pass.h"

namespace {

// The one line under the banner.
constexpr const char* kNotice =
    "Writes the area list's descriptions into the file areas of AREAFILE.KV.";

constexpr uint8_t kNormal = 7;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kLightCyan = 11;

void ShowBanner() {
  TextAttr(kNormal);
  ClearScreen();
  TextAttr(kYellow);
  WriteLn("\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA file.");
  TextAttr(kLightCyan);
  WriteLn(std::string(kNotice) + "\n\r");
  TextAttr(kNormal);
}

}  // namespace

void RunProgram() {
  ChooseCodePage();
  ShowBanner();
  FindHomeDir();
  if (!HomeDir.empty()) WriteNameLn("Using ", HomeDir.view(), "\n\r");
  RunFiles files;
  files.access = AreaFileAccess::kUpdate;
  files.list_named = ArgCount() >= 1;
  // Without an argument list_named is false, and OpenRunFiles then takes the default name and
  // leaves this one unread.
  files.list_name = Arg(1);
  OpenRunFiles(files);

  // The index and the list must both be loaded before the update pass looks up each entry's tag.
  LoadAreaIndex();
  ReadAreaList();
  UpdateAreaDescriptions();
  EndRun(0);
}
