#include "tool/program_run.h"

#include <string>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/fatal_error.h"
#include "platform/memory.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/run_state.h"
#include "tool/update_pass.h"

const char* const kNotice =
    "Writes the area list's descriptions into the file areas of AREAFILE.KV.";

namespace {

constexpr uint8_t kNormal = 7;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kLightCyan = 11;

constexpr const char* kIndexName = "AREAFILE.KVX";
constexpr const char* kRecordName = "AREAFILE.KV";
constexpr const char* kDefaultList = "FILEBONE.NA";

// Status 1: the run did not do its job, and a script or a scheduler must be
// able to tell.
constexpr int kOrderlyEndStatus = 1;

[[noreturn]] void EndWith(std::string_view message) {
  WriteLn(message);
  EndRun(kOrderlyEndStatus);
}

void ShowBanner() {
  TextAttr(kNormal);
  ClearScreen();
  TextAttr(kYellow);
  WriteLn("\n\rDO_ZOZE v1.1 - Update area descriptions from FILEBONE.NA file.");
  TextAttr(kLightCyan);
  WriteLn(std::string(kNotice) + "\n\r");
  TextAttr(kNormal);
}

void FindHomeDir() {
  HomeDir = ShortString<80>(GetEnv("KAVOLIN"));
  if (!HomeDir.empty() && RightPart(1, HomeDir) != "\\")
    HomeDir = HomeDir + "\\";
  if (!HomeDir.empty()) WriteLn((("Using " + HomeDir) + "\n\r").view());
}

// The name behind HomeDir, whole: names are never cut.
std::string InHome(std::string_view name) {
  return std::string(HomeDir.view()) + std::string(name);
}

void OpenAreaFile(BlockFile& file, const char* name) {
  if (BlockOpen(file, InHome(name), name) != 0)
    EndWith(("Cannot open " + HomeDir + name).view());
}

void OpenListFile() {
  bool named = ArgCount() >= 1;
  std::string_view name = named ? Arg(1) : kDefaultList;
  if (TextOpen(ListFile, name, "area list") == 0) return;
  if (TextOpen(ListFile, InHome(name), "area list") == 0) return;
  if (named)
    EndWith(("Cannot find " + StrUpper(Str255(name)) + " file").view());
  EndWith("Cannot find FILEBONE.NA file");
}

}  // namespace

void RunProgram() {
  ShowBanner();
  FindHomeDir();
  OpenAreaFile(AreaIndexFile, kIndexName);
  OpenAreaFile(AreaRecordFile, kRecordName);
  OpenListFile();
  if (MaxAvail() < static_cast<int32_t>(kIndexTableSize))
    EndWith("Not enough memory left for area index");
  IndexTable = static_cast<uint8_t*>(Allocate(kIndexTableSize, "area index"));

  LoadAreaIndex();
  ReadAreaList();
  UpdateAreaDescriptions();
  EndRun(0);
}
