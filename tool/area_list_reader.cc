#include "tool/area_list_reader.h"

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/text_file.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/run_state.h"

Str255 LineBuffer;

namespace {

void WriteStatusLine() {
  if (ArgCount() >= 1)
    WriteLn(("\xFE Reading " + StrUpper(Str255(Arg(1))) + " file").view());
  else
    WriteLn("\xFE Reading FILEBONE.NA file");
}

void ShowInvalidLine(uint64_t, const Str255& line) {
  Write("\r");
  WriteLn(("! Invalid line: " + line).view());
}

}  // namespace

void ReadListLines(const ListLineHooks& hooks) {
  uint64_t number = 0;
  while (!TextEof(ListFile)) {
    LineBuffer.len = static_cast<uint8_t>(
        TextReadLine(ListFile, LineBuffer.data, sizeof LineBuffer.data));
    ++number;
    if (LeftPart(1, LineBuffer) == "%") continue;
    if (StripChar('B', ' ', LineBuffer).empty()) continue;
    uint8_t words = WordCount(LineBuffer);
    if (words <= 5) {
      if (hooks.invalid_line) hooks.invalid_line(number, LineBuffer);
      continue;
    }
    const Str255 item =
        ExtractWords(2, 1, LineBuffer) + " " +
        ExtractWords(5, static_cast<uint8_t>(words - 4), LineBuffer);
    ListAdd(item);
    if (hooks.area_line) {
      // The item as the list keeps it: cut to the list's capacity.
      const decltype(DescriptionNode::Item) kept(item);
      hooks.area_line(number, kept);
    }
  }
}

void ReadAreaList() {
  ListInit();
  WriteStatusLine();
  ListLineHooks hooks;
  hooks.invalid_line = ShowInvalidLine;
  ReadListLines(hooks);
}
