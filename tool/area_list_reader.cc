#include "tool/area_list_reader.h"

#include <cstring>
#include <string_view>

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/text_file.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/run_state.h"

Str255 LineBuffer;

namespace {

constexpr uint8_t kSpace = ' ';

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

// The first bytes of a line's words, found by the word functions' rule: a
// word begins at a byte that is not a space, at the start of the line or
// behind a space. Six words make an area line whatever follows, so the scan
// stops at the sixth word's first byte; fewer are all counted.
struct LineWords {
  int count = 0;   // words found, at most 6
  int start[6]{};  // each one's first byte, 0-based
};

// Word lengths vary from line to line, so a loop per word would guess its
// end wrong at nearly every word. This one takes every byte the same way:
// its position goes into the slot of the next word, and a word beginning
// there keeps it by counting itself.
LineWords ScanWords(const Str255& line) {
  LineWords w;
  const uint8_t* d = line.data;
  const int n = line.len;
  int count = 0;
  bool after_space = true;
  for (int i = 0; i < n && count < 6; ++i) {
    const bool space = d[i] == kSpace;
    w.start[count] = i;
    count += after_space > space;
    after_space = space;
  }
  w.count = count;
  return w;
}

// ExtractWords(2, 1, line) of a line of three words or more: word 2 alone,
// up to the space before word 3.
std::string_view Tag(const Str255& line, const LineWords& w) {
  int end = w.start[1];
  while (line.data[end] != kSpace) ++end;
  return line.view().substr(static_cast<size_t>(w.start[1]),
                            static_cast<size_t>(end - w.start[1]));
}

// ExtractWords(5, WordCount(line) - 4, line) of a line of six words or
// more: the run reaches the last word, so it is the rest of the line from
// word 5, with the spaces between the words and at the end.
std::string_view FromWord5(const Str255& line, const LineWords& w) {
  return line.view().substr(static_cast<size_t>(w.start[4]));
}

// The tag, one space, the description, as far as the list keeps it: the
// first 60 bytes of the three joined, which is what the list stores of
// their ShortString join too.
using Item60 = decltype(DescriptionNode::Item);
Item60 Item(std::string_view tag, std::string_view description) {
  Item60 item;
  for (std::string_view piece : {tag, std::string_view(" "), description}) {
    const size_t room = static_cast<size_t>(Item60::capacity() - item.len);
    const size_t take = piece.size() < room ? piece.size() : room;
    std::memcpy(item.data + item.len, piece.data(), take);
    item.len = static_cast<uint8_t>(item.len + take);
  }
  return item;
}

}  // namespace

// Each line is judged with one scan of its words: the rules below are those
// of the word functions (LeftPart, StripChar, WordCount, ExtractWords), read
// in place, since this loop runs once for each of up to 65,535 lines.
void ReadListLines(const ListLineHooks& hooks) {
  uint64_t number = 0;
  while (!TextEof(ListFile)) {
    LineBuffer.len = static_cast<uint8_t>(
        TextReadLine(ListFile, LineBuffer.data, sizeof LineBuffer.data));
    ++number;
    if (LineBuffer.len > 0 && LineBuffer.at(1) == '%') continue;  // comment
    const LineWords words = ScanWords(LineBuffer);
    if (words.count == 0) continue;  // blank: nothing but spaces, or empty
    if (words.count <= 5) {
      if (hooks.invalid_line) hooks.invalid_line(number, LineBuffer);
      continue;
    }
    const Item60 item = Item(Tag(LineBuffer, words), FromWord5(LineBuffer, words));
    const uint16_t found = ListAdd(item);
    if (hooks.area_line) hooks.area_line(number, item, found);
  }
}

void ReadAreaList() {
  ListInit();
  WriteStatusLine();
  ListLineHooks hooks;
  hooks.invalid_line = ShowInvalidLine;
  ReadListLines(hooks);
}
