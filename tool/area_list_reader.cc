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

}  // namespace

void ReadAreaList() {
  ListInit();
  WriteStatusLine();
  while (!TextEof(ListFile)) {
    LineBuffer.len = static_cast<uint8_t>(
        TextReadLine(ListFile, LineBuffer.data, sizeof LineBuffer.data));
    if (LeftPart(1, LineBuffer) == "%") continue;
    if (StripChar('B', ' ', LineBuffer).empty()) continue;
    uint8_t words = WordCount(LineBuffer);
    if (words <= 5) {
      Write("\r");
      WriteLn(("! Invalid line: " + LineBuffer).view());
      continue;
    }
    ListAdd(ExtractWords(2, 1, LineBuffer) + " " +
            ExtractWords(5, static_cast<uint8_t>(words - 4), LineBuffer));
  }
}
