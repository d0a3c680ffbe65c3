// The area list as the tool reads it: which lines become areas, which are
// passed over, which are reported, and what each area line stores.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/area_fixtures.h"
#include "tests/support/tool_runner.h"

namespace {

const char kTab[] = "\u25CB";  // how the console shows a TAB byte

// What the reader wrote: the console text between its status line and the
// update pass's heading.
std::string ReaderOutput(const std::string& err,
                         const std::string& shown = "FILEBONE.NA") {
  size_t from = err.find(ReadingLine(shown));
  size_t to = err.find(UpdatingLine());
  if (from == std::string::npos || to == std::string::npos || to < from)
    return "<no reader output in: " + err + ">";
  from += ReadingLine(shown).size();
  return err.substr(from, to - from);
}

std::string Invalid(const std::string& shown) {
  return "\r! Invalid line: " + shown + "\r\n";
}

// One area "TAG" in the index; `list` as FILEBONE.NA.
struct OneAreaRun {
  Home home;
  RunResult r;
  explicit OneAreaRun(const std::string& list,
                      const std::vector<Area>& areas = {{"TAG", "Old one"}}) {
    BuildHome(home, areas, list);
    r = RunTool(OptionsFor(home));
  }
  // The description the run found for the first area, from its progress
  // entry, or nullopt when it was not found.
  std::optional<std::string> Found(const std::string& tag = "TAG") const {
    size_t at = r.err.find(UpdatingLine());
    if (at == std::string::npos) return std::nullopt;
    std::string progress = r.err.substr(at + UpdatingLine().size());
    std::string found_start = tag + " -> ";
    for (size_t p = 0; (p = progress.find(found_start, p)) != std::string::npos;
         ++p) {
      if (p != 0 && progress[p - 1] != '\r') continue;
      size_t end = progress.find('\r', p);
      return progress.substr(p + found_start.size(),
                             end - p - found_start.size());
    }
    return std::nullopt;
  }
};

TEST(AreaList, KindsOfLine) {
  struct Case {
    const char* name;
    std::string line;
    std::string reader_output;
    std::optional<std::string> found;
  } cases[] = {
      {"comment", "%Area TAG 0 ! looks like an area", "", std::nullopt},
      {"percent after a space is no comment", " %Area TAG 0 ! judged by words",
       "", "judged by words"},
      {"short line after a space and percent", " % Area TAG",
       Invalid(" % Area TAG"), std::nullopt},
      {"empty", "", "", std::nullopt},
      {"spaces only", "      ", "", std::nullopt},
      {"tabs only", "\t\t", Invalid(std::string(kTab) + kTab), std::nullopt},
      {"one word", "TAG", Invalid("TAG"), std::nullopt},
      {"five words", "Area TAG 0 ! five", Invalid("Area TAG 0 ! five"),
       std::nullopt},
      {"six words", "Area TAG 0 ! six words", "", "six words"},
      {"spacing", "   Area   TAG  0   !  six   words  ", "", "six   words  "},
      {"tab inside a word", "Area TAG 0 ! tab\there next", "",
       std::string("tab") + kTab + "here next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneAreaRun run(c.line + "\r\n");
    EXPECT_EQ(run.r.status, 0);
    EXPECT_EQ(ReaderOutput(run.r.err), c.reader_output);
    EXPECT_EQ(run.Found(), c.found);
  }
}

TEST(AreaList, InvalidLineIsShownAsFarAs255BytesOfMessage) {
  const std::string word239(239, 'w');
  const std::string three_words = "Area TAG 0";
  struct Case {
    std::string line, shown;
  } cases[] = {
      {word239, word239},
      {word239 + "x", word239},
      {word239 + std::string(100, 'x'), word239},  // longer than a line holds
      // Only the first 255 bytes count: the words behind them make no area.
      {three_words + std::string(250, ' ') + "! six words",
       three_words + std::string(239 - three_words.size(), ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    OneAreaRun run(c.line + "\r\nArea NEXT 0 ! read after it\r\n",
                   {{"TAG", "Old"}, {"NEXT", "Old"}});
    EXPECT_EQ(ReaderOutput(run.r.err), Invalid(c.shown));
    EXPECT_EQ(run.Found("TAG"), std::nullopt);
    EXPECT_EQ(run.Found("NEXT"), "read after it");
  }
}

TEST(AreaList, LongAreaLineKeepsTheItemsFirst60Bytes) {
  OneAreaRun run("Area TAG 0 ! one " + std::string(300, 'x') +
                     "\r\nArea NEXT 0 ! read after it\r\n",
                 {{"TAG", "Old"}, {"NEXT", "Old"}});
  EXPECT_EQ(ReaderOutput(run.r.err), "");
  // "TAG " takes 4 of the item's 60 bytes.
  EXPECT_EQ(run.Found("TAG"), "one " + std::string(52, 'x'));
  EXPECT_EQ(run.Found("NEXT"), "read after it");
}

// The tag shares the item's 60 bytes with the description. Tags of 59 bytes
// and more leave no description; such lines are still area lines and are
// reported nowhere.
TEST(AreaList, LongTagsTakeRoomFromTheDescription) {
  const std::string tag20 = "TWENTY.CHARACTERS.AB";
  const std::string tag59(59, 'L');
  const std::string description =
      "Forty-five characters of description, ok.....";
  ASSERT_EQ(description.size(), 45u);
  OneAreaRun run("Area " + tag59 + " 0 ! none left\r\n" + "Area " + tag59 +
                     "M 0 ! none left\r\n" + "Area " + tag59 +
                     "MORE 0 ! none left\r\n" + "Area " + tag20 + " 0 ! " +
                     description + "\r\n",
                 {{tag20, "Old"}, {std::string(20, 'L'), "Old"}});
  EXPECT_EQ(ReaderOutput(run.r.err), "");
  EXPECT_EQ(run.Found(tag20), description.substr(0, 60 - 21));
  EXPECT_EQ(run.Found(std::string(20, 'L')), std::nullopt);
  EXPECT_NE(run.r.err.find(SummaryLine(1)), std::string::npos);
}

TEST(AreaList, EndOfDataByteEndsTheList) {
  OneAreaRun run(
      "Area TAG 0 ! before the end\x1A of data\r\n"
      "Area NEXT 0 ! never read here\r\n",
      {{"TAG", "Old"}, {"NEXT", "Old"}});
  EXPECT_EQ(run.r.status, 0);
  EXPECT_EQ(ReaderOutput(run.r.err), "");
  EXPECT_EQ(run.Found("TAG"), "before the end");
  EXPECT_EQ(run.Found("NEXT"), std::nullopt);
}

// DOS, Unix and old Mac line ends, and a mix of them, read the same lines.
TEST(AreaList, AnyLineEndReadsTheSameLines) {
  const std::vector<std::string> lines = {
      "% The area list",
      "",
      "Area FIRST 0 ! the first area",
      "   ",
      "Broken line",
      "Area SECOND 0 ! the second  area ",
      "Area LAST 0 ! no line end behind it",
  };
  const std::vector<Area> areas = {
      {"FIRST", "Old first"}, {"SECOND", "Old second"}, {"LAST", "Old last"}};
  const std::vector<std::vector<std::string>> styles = {
      {"\r\n"}, {"\n"}, {"\r"}, {"\n", "\r\n", "\r"}};
  std::string expected_err, expected_kv;
  for (const std::vector<std::string>& ends : styles) {
    std::string list;
    for (size_t i = 0; i < lines.size(); ++i) {
      list += lines[i];
      if (i + 1 < lines.size()) list += ends[i % ends.size()];
    }
    SCOPED_TRACE(testing::PrintToString(list));
    OneAreaRun run(list, areas);
    EXPECT_EQ(run.r.status, 0);
    EXPECT_EQ(ReaderOutput(run.r.err), Invalid("Broken line"));
    EXPECT_EQ(run.Found("FIRST"), "the first area");
    EXPECT_EQ(run.Found("SECOND"), "the second  area ");
    EXPECT_EQ(run.Found("LAST"), "no line end behind it");
    // Apart from the home directory's name, every run looks the same.
    std::string err =
        run.r.err.substr(PlainBanner(HomeDirShown(run.home)).size());
    std::string kv = ReadFileBytes(run.home.kv());
    if (expected_err.empty()) {
      expected_err = err;
      expected_kv = kv;
    }
    EXPECT_EQ(err, expected_err);
    EXPECT_EQ(kv, expected_kv);
  }
}

TEST(AreaList, StatusLineShowsTheArgumentInCapitals) {
  struct Case {
    std::vector<std::string> args;
    std::string file;  // the list's name in the home directory
    bool cwd_is_home;  // else found only behind HomeDir
    std::string shown;
  } cases[] = {
      {{}, "FILEBONE.NA", true, "FILEBONE.NA"},
      {{}, "FILEBONE.NA", false, "FILEBONE.NA"},
      {{"list.txt"}, "list.txt", true, "LIST.TXT"},
      {{"My.Areas", "second.lst"}, "My.Areas", false, "MY.AREAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Home home;
    BuildHome(home, {{"TAG", "Old"}}, "");
    WriteFileBytes(home.dir / c.file, ListLine("TAG", "from the named list"));
    TempDir elsewhere;
    RunOptions o = OptionsFor(home);
    o.args = c.args;
    if (!c.cwd_is_home) o.cwd = elsewhere.path;
    RunResult r = RunTool(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              ConsoleUpTo(home, ProgressFound("TAG", "from the named list"),
                          c.shown) +
                  SummaryLine(1));
  }
}

// The list holds 65,535 items, and its index as many keys. One area line
// more ends the run with error 203, as memory running out would, before
// any record is written.
TEST(AreaList, HoldsUpTo65535AreaLinesAndNotOneMore) {
  std::string list;
  for (int k = 1; k <= 65535; ++k)
    list += "Area T" + std::to_string(k) + " 0 ! Number " + std::to_string(k) +
            "\r\n";
  const std::vector<Area> areas = {{"T65535", "Old"}, {"t1", "Old"}};
  OneAreaRun full(list, areas);
  EXPECT_EQ(full.r.status, 0);
  EXPECT_EQ(full.r.out, "");
  EXPECT_EQ(full.Found("T65535"), "Number 65535");
  EXPECT_EQ(full.Found("t1"), "Number 1");

  OneAreaRun over(list + "Area T0 0 ! One too many\r\n", areas);
  EXPECT_EQ(over.r.status, 203);
  EXPECT_EQ(over.r.out, "Error 203 at allocate description list.\r\n");
  EXPECT_EQ(ReadFileBytes(over.home.kv()), over.home.records);
}

}  // namespace
