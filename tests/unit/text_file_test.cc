#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"
#include "tests/support/tool_system.h"

namespace {

// The next line, as much of it as a reader that keeps `capacity` bytes
// keeps.
std::string ReadLine(TextFile& f, size_t capacity = 255) {
  const TextLine line = TextNextLine(f);
  return std::string(reinterpret_cast<const char*>(line.data),
                     line.len < capacity ? line.len : capacity);
}

// Every line of `bytes` as the area list reader takes them: the end-of-data
// test before each line, then one line of at most `capacity` bytes.
std::vector<std::string> ReadLines(const std::string& bytes,
                                   uint8_t capacity = 255) {
  TempDir dir;
  WriteFileBytes(dir / "list", bytes);
  auto f = std::make_unique<TextFile>();
  EXPECT_EQ(TextOpen(*f, dir / "list", "list"), 0);
  std::vector<std::string> lines;
  while (!TextEof(*f) && lines.size() <= bytes.size())
    lines.push_back(ReadLine(*f, capacity));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextNextLine, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines want;
  } cases[] = {
      {"CR", "A\rB\r", {"A", "B"}},
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"lone LF", "A\nB\n", {"A", "B"}},
      {"LF CR: the CR ends an empty line", "A\n\rB", {"A", "", "B"}},
      {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
      {"CR LF LF", "A\r\n\nB", {"A", "", "B"}},
      {"no final line end", "A\r\nB", {"A", "B"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"empty file", "", {}},
      {"spaces and tabs are text", " \tA \r\n", {" \tA "}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(c.bytes), c.want) << c.name;
}

TEST(TextNextLine, EndOfDataByte) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines want;
  } cases[] = {
      {"inside a line", "AB\x1A" "CD\r\nEF\r\n", {"AB"}},
      {"at the start", "\x1A" "AB\r\n", {}},
      {"after CR", "A\r\x1A\nB", {"A"}},
      {"after CR LF", "A\r\n\x1A", {"A"}},
      {"after lone LF", "A\n\x1A" "B", {"A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(c.bytes), c.want) << c.name;
}

TEST(TextNextLine, EndOfDataIsNeverPassed) {
  TempDir dir;
  WriteFileBytes(dir / "list", "A\x1A" "B\r\n");
  auto f = std::make_unique<TextFile>();
  ASSERT_EQ(TextOpen(*f, dir / "list", "list"), 0);
  EXPECT_EQ(ReadLine(*f), "A");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(TextEof(*f));
    EXPECT_EQ(ReadLine(*f), "");
  }
}

TEST(TextNextLine, LongLineKeepsItsFirstBytesAndSkipsTheRest) {
  const std::string x300(300, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    uint8_t capacity;
    Lines want;
  } cases[] = {
      {"255, CR LF", x300 + "\r\nB\r\n", 255, {std::string(255, 'x'), "B"}},
      {"255, exactly full", std::string(255, 'y') + "\r\nB", 255,
       {std::string(255, 'y'), "B"}},
      {"255, no line end", x300, 255, {std::string(255, 'x')}},
      {"small, CR LF", "ABCDEF\r\nGH", 3, {"ABC", "GH"}},
      {"small, lone LF", "ABCDEF\nGH", 3, {"ABC", "GH"}},
      {"small, CR", "ABCDEF\rGH", 3, {"ABC", "GH"}},
      {"small, 1Ah in the skipped part", "ABCDEF\x1AGH\r\n", 3, {"ABC"}},
      {"zero", "ABC\r\nD", 0, {"", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadLines(c.bytes, c.capacity), c.want) << c.name;
}

// The reader holds 64 KiB at a time; a line end or a line that straddles the
// refill must read as if the file came in one piece.
TEST(TextNextLine, AcrossTheBufferBoundary) {
  const size_t kBuffer = kTextBlock;
  ASSERT_EQ(kBuffer, 64u * 1024);
  // kBuffer - 2 bytes of "x\n" lines, so the next byte is the last one of the
  // first buffer load.
  const std::string lead = [&] {
    std::string s;
    while (s.size() < kBuffer - 2) s += "x\n";
    return s;
  }();
  Lines lead_lines(lead.size() / 2, "x");
  auto with = [&](Lines tail) {
    Lines all = lead_lines;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  struct Case {
    const char* name;
    std::string tail;  // starts two bytes before the boundary
    Lines want;
  } cases[] = {
      {"CR last, LF first of the next load", "z\r\nw", with({"z", "w"})},
      {"CR last, another CR next", "z\r\rw", with({"z", "", "w"})},
      {"CR last, 1Ah next", "z\r\x1Aw", with({"z"})},
      {"line straddles", "abcd\r\nw", with({"abcd", "w"})},
      {"file ends on the boundary with CR", "z\r", with({"z"})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadLines(lead + c.tail), c.want) << c.name;
}

TEST(TextOpen, OpensForReadingOnly) {
  TempDir dir;
  auto f = std::make_unique<TextFile>();
  EXPECT_EQ(TextOpen(*f, dir / "missing", "list"),
            ErrorNumber(SystemError::kNoSuchFile));
  EXPECT_EQ(f->handle, -1);
  EXPECT_NE(TextOpen(*f, dir.path, "list"), 0);  // a directory
  EXPECT_EQ(f->handle, -1);

  // A failed open leaves the file ready for the next try.
  WriteFileBytes(dir / "list", "A\r\n");
  std::filesystem::permissions(dir / "list", std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  ASSERT_EQ(TextOpen(*f, dir / "list", "list"), 0);
  EXPECT_FALSE(TextEof(*f));
  EXPECT_EQ(ReadLine(*f), "A");
  EXPECT_TRUE(TextEof(*f));
}

}  // namespace
