// The area list as a run shows it: the status line, the invalid lines, and
// the list's limit of 65,535 items.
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

// What the reader shows of the lines it meets (tests/unit has what it
// stores): comments, blank lines and area lines nothing, each invalid line
// one console line, in its glyphs; the pass then finds the areas.
TEST(AreaList, OnlyInvalidLinesAreShown) {
  OneAreaRun run(
      "%Area TAG 0 ! a comment\r\n"
      "      \r\n"
      "\t\t\r\n"
      "Area OTHER 0 ! five\r\n"
      "   Area   TAG  0   !  six   words  \r\n",
      {{"TAG", "Old"}, {"OTHER", "Old"}});
  EXPECT_EQ(run.r.status, 0);
  EXPECT_EQ(ReaderOutput(run.r.err), Invalid(std::string(kTab) + kTab) +
                                         Invalid("Area OTHER 0 ! five"));
  EXPECT_EQ(run.Found("TAG"), "six   words  ");
  EXPECT_EQ(run.Found("OTHER"), std::nullopt);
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
