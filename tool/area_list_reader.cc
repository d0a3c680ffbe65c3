#include "tool/area_list_reader.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/console.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "text/description_list.h"
#include "text/word_spans.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/run_state.h"

Str255 LineBuffer;

namespace {

constexpr uint8_t kSpace = ' ';

void WriteStatusLine() {
  if (ArgCount() >= 1)
    WriteNameLn("\xFE Reading ", StrUpper(Str255(Arg(1))).view(), " file");
  else
    WriteLn("\xFE Reading FILEBONE.NA file");
}

void ShowInvalidLine(void*, uint64_t, const Str255& line) {
  Write("\r");
  WriteLn(("! Invalid line: " + line).view());
}

// A line where the list's buffer holds it (TextNextLine): the
// kLineReadable bytes from `data` on may all be read.
struct LineView {
  const uint8_t* data;
  uint8_t len;  // at most kTextLineMax, which the compiler then knows too
  std::string_view view() const {
    return {reinterpret_cast<const char*>(data), len};
  }
};
constexpr int kLineReadable = static_cast<int>(kTextLineReadable);

// ExtractWords(2, 1, line) of a line of three words or more: word 2
// alone, up to the space before word 3.
std::string_view Tag(const LineView& line, const WordStarts& w) {
  const int end = WordEndBefore(line.data, w, 1);
  return line.view().substr(static_cast<size_t>(w.start[1]),
                            static_cast<size_t>(end - w.start[1]));
}

// Up to 64 bytes of the line from `from` on into `to`: a fixed-size copy,
// which costs less than one of the exact length, wherever the line's buffer
// holds them all.
void CopyFromLine(uint8_t* to, const LineView& line, int from) {
  constexpr int kBuffer = kLineReadable;
  if (from + 64 <= kBuffer)
    std::memcpy(to, line.data + from, 64);
  else
    std::memcpy(to, line.data + from, static_cast<size_t>(kBuffer - from));
}

// The tag, one space, the description, as far as the list keeps it: the
// first 60 bytes of the three joined, which is what the list stores of
// their ShortString join too. The description is ExtractWords(5,
// WordCount(line) - 4, line) of a line of six words or more: the run
// reaches the last word, so it is the rest of the line from word 5, with
// the spaces between the words and at the end. With the item, where its
// first word lies, known from the tag: the tag itself while a byte of the
// description fits behind it (that byte begins a word); else the whole
// item, since a tag of 59 bytes leaves it the tag and the space, which then
// belongs to the first word, and a longer tag is cut to the item's 60
// bytes.
using Item60 = decltype(DescriptionNode::Item);
struct ListItem {
  Item60 item;
  ItemKey first_word;
};
ListItem Item(const LineView& line, const WordStarts& w, std::string_view tag) {
  constexpr size_t kRoom = static_cast<size_t>(Item60::capacity());
  // The tag and the description laid out in place, with room for the
  // copies' bytes beyond the item's 60; only the first 60 are kept.
  uint8_t laid[kRoom + 64 + 1];
  CopyFromLine(laid, line, w.start[1]);
  size_t len = tag.size() < kRoom ? tag.size() : kRoom;
  if (len < kRoom) {
    laid[len++] = kSpace;
    CopyFromLine(laid + len, line, w.start[4]);
    const size_t description = line.len - static_cast<size_t>(w.start[4]);
    len += description < kRoom - len ? description : kRoom - len;
  }
  ListItem out;
  std::memcpy(out.item.data, laid, kRoom);
  out.item.len = static_cast<uint8_t>(len);
  out.first_word = ItemKey{0, static_cast<uint8_t>(
                                  tag.size() + 1 < kRoom ? tag.size() : len)};
  return out;
}

}  // namespace

// Each line is judged with one scan of its words: the rules below are those
// of the word functions (LeftPart, StripChar, WordCount, ExtractWords), read
// in place in the list's buffer, since this loop runs once for each of up to
// 65,535 lines. Only what is kept is copied: the item, an invalid line.
void ReadListLines(const ListLineHooks& hooks) {
  uint64_t number = 0;
  while (!TextEof(ListFile)) {
    const TextLine text = TextNextLine(ListFile);
    const LineView line{text.data, static_cast<uint8_t>(text.len)};
    ++number;
    if (line.len > 0 && line.data[0] == '%') continue;  // comment
    // Six words make an area line whatever follows, so the scan stops at
    // the sixth word's first byte.
    const WordStarts words =
        ScanWordStarts(line.data, line.len, kLineReadable, 6);
    if (words.count == 0) continue;  // blank: nothing but spaces, or empty
    if (words.count <= 5) {
      if (hooks.invalid_line) {
        LineBuffer.Set(line.data, line.len);
        hooks.invalid_line(hooks.context, number, LineBuffer);
      }
      continue;
    }
    const ListItem item = Item(line, words, Tag(line, words));
    const uint16_t found = ListAdd(item.item, item.first_word);
    if (hooks.area_line) hooks.area_line(hooks.context, number, found);
  }
}

void ReadAreaList() {
  ListInit();
  // The index is loaded already: only its tags will be looked up.
  ListLookUpOnly(EntryCount, [](uint16_t i) { return IndexEntry(i).Tag; });
  WriteStatusLine();
  ListLineHooks hooks;
  hooks.invalid_line = ShowInvalidLine;
  ReadListLines(hooks);
}
