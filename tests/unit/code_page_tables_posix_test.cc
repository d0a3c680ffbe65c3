// The committed code page tables are those of the list they were made
// from, platform/code_pages.txt, and hold what the system's converter makes
// of each byte: make_code_page_tables wrote them with iconv(1), and this
// reads every byte back through iconv(3), so that a list changed without
// making the tables again, a hand edit, or a converter that changed shows.
#include "platform/code_page_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "tests/support/code_page_list.h"
#include "tests/support/code_page_numbers.h"

namespace {

// Each test is one code page's, by its number.
class CodePageTableTest : public testing::TestWithParam<int> {};

TEST_P(CodePageTableTest, IsWhatIconvMakesOfEachHighByte) {
  const CodePageTable* table = kCodePageTables;
  while (table->number != GetParam()) ++table;
  iconv_t to_utf8 = iconv_open("UTF-8", table->converter);
  if (to_utf8 == reinterpret_cast<iconv_t>(-1)) {
    // Cross builds run under qemu-user with a sysroot that has no gconv
    // modules, and a system may leave converters out.
    GTEST_SKIP() << "this system's iconv has no converter " << table->converter
                 << " for code page " << table->number;
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* in_at = in;
    char* out_at = out;
    size_t in_left = 1;
    size_t out_left = sizeof out;
    const size_t done = iconv(to_utf8, &in_at, &in_left, &out_at, &out_left);
    EXPECT_NE(done, static_cast<size_t>(-1)) << std::hex << b;
    EXPECT_EQ(std::string(out), table->high[b - 0x80])
        << table->converter << " byte " << std::hex << b;
  }
  iconv_close(to_utf8);
}

std::string CodePageName(const testing::TestParamInfo<int>& param) {
  return std::to_string(param.param);
}
INSTANTIATE_TEST_SUITE_P(CodePages, CodePageTableTest, testing::ValuesIn(AllCodePages()),
                         CodePageName);

// The list's code pages and converters, in its order: 437 first, the one
// in effect until a run chooses another, then the rest in ascending
// numbers, so that the list of those known reads in order.
TEST(CodePageTables, AreThoseOfTheList) {
  const std::vector<std::string> listed = CodePageListLines();
  std::vector<std::string> made;
  for (size_t k = 0; k < kCodePageCount; ++k)
    made.push_back(std::to_string(kCodePageTables[k].number) + " " +
                   kCodePageTables[k].converter);
  EXPECT_EQ(made, listed) << "run platform/make_code_page_tables";
  ASSERT_GT(kCodePageCount, 0u);
  EXPECT_EQ(kCodePageTables[0].number, 437);
  for (size_t k = 2; k < kCodePageCount; ++k)
    EXPECT_LT(kCodePageTables[k - 1].number, kCodePageTables[k].number);
}

}  // namespace
