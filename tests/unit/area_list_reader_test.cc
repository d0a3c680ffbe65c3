// The area list reader on its own: which lines become items, which are
// reported as invalid, which are passed over, and what each item holds, as
// its hooks and the description list see them.
#include "tool/area_list_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/short_string_bytes.h"
#include "tests/support/temp_files.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/run_state.h"

namespace {

// What one read of a list gave: the hooks' calls and the list's items.
struct Read {
  std::vector<std::pair<uint64_t, std::string>> invalid;  // number, line
  std::vector<std::pair<uint64_t, uint16_t>> areas;       // number, found
  std::vector<std::string> items;
};

Read ReadList(const std::string& bytes) {
  Read r;
  TempDir dir;
  WriteFileBytes(dir / "list", bytes);
  EXPECT_EQ(TextOpen(ListFile, dir / "list", "area list"), 0);
  ListInit();
  ListLineHooks hooks;
  hooks.context = &r;
  hooks.invalid_line = [](void* context, uint64_t number, const Str255& line) {
    static_cast<Read*>(context)->invalid.emplace_back(number, S(line));
  };
  hooks.area_line = [](void* context, uint64_t number, uint16_t found) {
    static_cast<Read*>(context)->areas.emplace_back(number, found);
  };
  ReadListLines(hooks);
  EXPECT_EQ(r.areas.size(), ListCount);
  // Each item must be found where its first word is first found: the
  // reader hands the list where that word lies, and the list takes it.
  std::map<std::string, uint16_t> first;
  for (uint16_t i = 1; i <= ListCount; ++i) {
    const Str255 item = ListGet(i);
    r.items.push_back(S(item));
    const Str255 key = ExtractWords(1, 1, StrUpper(item));
    first.emplace(S(key), i);
    EXPECT_EQ(ListFind(key), first[S(key)]) << "item " << i;
    EXPECT_EQ(r.areas[i - 1].second, first[S(key)]) << "item " << i;
  }
  ListFree();
  TextClose(ListFile);
  return r;
}

using Items = std::vector<std::string>;
using Lines = std::vector<std::string>;

Lines InvalidTexts(const Read& r) {
  Lines texts;
  for (const auto& line : r.invalid) texts.push_back(line.second);
  return texts;
}

TEST(AreaListReader, KindsOfLine) {
  struct Case {
    const char* name;
    std::string line;
    Items items;
    Lines invalid;
  } cases[] = {
      {"comment", "%Area TAG 0 ! looks like an area", {}, {}},
      {"percent after a space is no comment", " %Area TAG 0 ! judged by words",
       {"TAG judged by words"}, {}},
      {"short line after a space and percent", " % Area TAG", {},
       {" % Area TAG"}},
      {"empty", "", {}, {}},
      {"spaces only", "      ", {}, {}},
      {"tabs only", "\t\t", {}, {"\t\t"}},
      {"one word", "TAG", {}, {"TAG"}},
      {"five words", "Area TAG 0 ! five", {}, {"Area TAG 0 ! five"}},
      {"six words", "Area TAG 0 ! six words", {"TAG six words"}, {}},
      {"spacing", "   Area   TAG  0   !  six   words  ",
       {"TAG six   words  "}, {}},
      {"tab inside a word", "Area TAG 0 ! tab\there next",
       {"TAG tab\there next"}, {}},
      {"words 1, 3 and 4 are never looked at", "\x01 TAG \xFF\xFF % five six",
       {"TAG five six"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = ReadList(c.line + "\r\n");
    EXPECT_EQ(r.items, c.items);
    EXPECT_EQ(InvalidTexts(r), c.invalid);
  }
}

// Lines are numbered in the order read, comments and blank lines counted;
// an area line is told the position that its tag is found at, the first
// line's with that tag.
TEST(AreaListReader, HooksGetLineNumbersAndTheFirstPositionOfEachTag) {
  const Read r = ReadList(
      "% comment\r\n"
      "\r\n"
      "Area ONE 0 ! first one\r\n"
      "too short\r\n"
      "Area TWO 0 ! second one\r\n"
      "Area one 0 ! loses to line 3\r\n");
  EXPECT_EQ(r.invalid, (std::vector<std::pair<uint64_t, std::string>>{
                           {4, "too short"}}));
  EXPECT_EQ(r.areas, (std::vector<std::pair<uint64_t, uint16_t>>{
                         {3, 1}, {5, 2}, {6, 1}}));
  EXPECT_EQ(r.items,
            (Items{"ONE first one", "TWO second one", "one loses to line 3"}));
}

TEST(AreaListReader, OnlyTheFirst255BytesOfALineCount) {
  const std::string three_words = "Area TAG 0";
  const std::string hidden = three_words + std::string(250, ' ') + "! six words";
  const Read r = ReadList(hidden + "\r\nArea NEXT 0 ! read after it\r\n" +
                          "Area LONG 0 ! one " + std::string(300, 'x') +
                          "\r\n");
  EXPECT_EQ(InvalidTexts(r), (Lines{hidden.substr(0, 255)}));
  // "LONG " takes 5 of the item's 60 bytes.
  EXPECT_EQ(r.items, (Items{"NEXT read after it",
                            "LONG one " + std::string(51, 'x')}));
}

// The tag shares the item's 60 bytes with the description. A tag of 59
// bytes leaves the item its tag and the space, which then belongs to the
// item's first word; a longer one is cut to 60 bytes. Such lines are
// still area lines and are reported nowhere.
TEST(AreaListReader, LongTagsTakeRoomFromTheDescription) {
  const std::string tag20 = "TWENTY.CHARACTERS.AB";
  const std::string description =
      "Forty-five characters of description, ok.....";
  const std::string tag58(58, 'K'), tag59(59, 'L');
  const Read r = ReadList("Area " + tag58 + " 0 ! xy z\r\n" +  //
                          "Area " + tag59 + " 0 ! none left\r\n" +
                          "Area " + tag59 + "M 0 ! none left\r\n" +
                          "Area " + tag59 + "MORE 0 ! none left\r\n" +
                          "Area " + tag20 + " 0 ! " + description + "\r\n");
  EXPECT_TRUE(r.invalid.empty());
  EXPECT_EQ(r.items, (Items{tag58 + " x", tag59 + " ", tag59 + "M",
                            tag59 + "M", tag20 + " " + description.substr(0, 39)}));
  // The 60-byte cut makes the last two tags one.
  EXPECT_EQ(r.areas[3].second, 3);
}

TEST(AreaListReader, EndOfDataByteEndsTheList) {
  const Read r = ReadList(
      "Area TAG 0 ! before the end\x1A of data\r\n"
      "Area NEXT 0 ! never read here\r\n");
  EXPECT_EQ(r.items, (Items{"TAG before the end"}));
}

TEST(AreaListReader, EmptyListGivesNothing) {
  for (const char* bytes : {"", "\x1A" "Area TAG 0 ! behind the end", "\r\n"}) {
    const Read r = ReadList(bytes);
    EXPECT_TRUE(r.items.empty()) << bytes;
    EXPECT_TRUE(r.invalid.empty()) << bytes;
  }
}

// DOS, Unix and old Mac line ends, and a mix of them, read the same lines.
TEST(AreaListReader, AnyLineEndReadsTheSameLines) {
  const Lines lines = {
      "% The area list",
      "",
      "Area FIRST 0 ! the first area",
      "   ",
      "Broken line",
      "Area SECOND 0 ! the second  area ",
      "Area LAST 0 ! no line end behind it",
  };
  const std::vector<Lines> styles = {
      {"\r\n"}, {"\n"}, {"\r"}, {"\n", "\r\n", "\r"}};
  for (const Lines& ends : styles) {
    std::string list;
    for (size_t i = 0; i < lines.size(); ++i) {
      list += lines[i];
      if (i + 1 < lines.size()) list += ends[i % ends.size()];
    }
    SCOPED_TRACE(testing::PrintToString(list));
    const Read r = ReadList(list);
    EXPECT_EQ(r.items, (Items{"FIRST the first area", "SECOND the second  area ",
                              "LAST no line end behind it"}));
    EXPECT_EQ(r.invalid, (std::vector<std::pair<uint64_t, std::string>>{
                             {5, "Broken line"}}));
  }
}

}  // namespace
