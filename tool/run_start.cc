#include "tool/run_start.h"

#include <string>

#include "platform/block_file.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/run_state.h"

namespace {

constexpr const char* kIndexName = "AREAFILE.KVX";
constexpr const char* kRecordName = "AREAFILE.KV";
constexpr const char* kDefaultList = "FILEBONE.NA";

[[noreturn]] void EndWith(std::string_view message) {
  WriteLn(message);
  EndRun(kOrderlyEndStatus);
}

// The same for a message that shows a name.
[[noreturn]] void EndWithName(std::string_view before, std::string_view name,
                              std::string_view after = {}) {
  WriteNameLn(before, name, after);
  EndRun(kOrderlyEndStatus);
}

// The name behind HomeDir, whole: names are never cut.
std::string InHome(std::string_view name) {
  return std::string(HomeDir.view()) + std::string(name);
}

// The refusal when another program has `name` open.
[[noreturn]] void EndInUse(const char* name) {
  EndWith(std::string(name) + " is open in another program");
}

// The records' file is the tool's alone while it writes it, so the index
// is opened as before and AREAFILE.KV held against other programs. An index
// that is AREAFILE.KV itself (a link) is no index, and would hold the file
// open beside the run: the records' file cannot be opened then.
void OpenAreaFile(BlockFile& file, const char* name, const RunFiles& files,
                  bool held) {
  const std::string path = InHome(name);
  if (held && BlockIsNamed(AreaIndexFile, path))
    EndWithName("Cannot open ", path);
  int err = files.access != AreaFileAccess::kUpdate
                ? BlockOpenReadOnly(file, path, name)
            : held ? BlockOpenAlone(file, path, name)
                   : BlockOpen(file, path, name);
  if (err == kInUse) EndInUse(name);
  if (err != 0) EndWithName("Cannot open ", path);
}

// do_zoze holds the index alone and the preview shares it, so that neither
// opens AREAFILE.KV while the other runs: that open would break do_zoze's
// lease on it and end its run.
void LockIndex(const RunFiles& files) {
  const bool update = files.access == AreaFileAccess::kUpdate;
  if (BlockHoldLock(AreaIndexFile, update) != kInUse) return;
  if (update) EndInUse(kRecordName);
  EndWith(std::string(kRecordName) + " is being updated by do_zoze");
}

void OpenListFile(const RunFiles& files) {
  std::string_view name = files.list_named ? files.list_name : kDefaultList;
  // The name is tried as given, then behind HomeDir, so a list found by the plain name wins over
  // one in the home directory.
  if (TextOpen(ListFile, name, "area list") == 0) return;
  if (TextOpen(ListFile, InHome(name), "area list") == 0) return;
  if (files.list_named)
    EndWithName("Cannot find ", StrUpper(Str255(name)).view(), " file");
  EndWith("Cannot find FILEBONE.NA file");
}

}  // namespace

void RefuseSetId(std::string_view program) {
  if (const char* rights = RightsNotOwn())
    EndWith(std::string(program) + " will not run " + rights);
}

void FindHomeDir() {
  std::string home = GetEnv("KAVOLIN");
  // The closing backslash lets InHome join by plain appending. An empty value gets none, since a
  // lone backslash would point the names at the root; they then stay as they are.
  if (!home.empty() && home.back() != '\\') home += '\\';
  // Measured with the backslash added: a value of 79 bytes without one still fits, one of 80
  // becomes 81 and is refused.
  if (home.size() > static_cast<size_t>(HomeDir.capacity()))
    EndWith("Home directory too long: KAVOLIN and a closing backslash must "
            "fit in 80 bytes");
  HomeDir = ShortString<80>(home);
}

void OpenRunFiles(const RunFiles& files) {
  OpenAreaFile(AreaIndexFile, kIndexName, files, false);
  LockIndex(files);
  OpenAreaFile(AreaRecordFile, kRecordName, files, true);
  OpenListFile(files);
  if (MaxAvail() < static_cast<int32_t>(kIndexTableSize))
    EndWith("Not enough memory left for area index");
  IndexTable = static_cast<uint8_t*>(Allocate(kIndexTableSize, "area index"));
}
