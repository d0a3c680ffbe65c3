// The committed code page tables are what the system's converter makes of
// each byte: make_code_page_tables wrote them with iconv(1), and this reads
// every byte back through iconv(3), so that a hand edit, a table left
// behind when the list changed, or a converter that changed shows here.
#include "platform/code_page_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

class CodePageTableTest : public testing::TestWithParam<size_t> {};

TEST_P(CodePageTableTest, IsWhatIconvMakesOfEachHighByte) {
  const CodePageTable& table = kCodePageTables[GetParam()];
  iconv_t to_utf8 = iconv_open("UTF-8", table.converter);
  if (to_utf8 == reinterpret_cast<iconv_t>(-1)) {
    // Cross builds run under qemu-user with a sysroot that has no gconv
    // modules, and a system may leave converters out.
    GTEST_SKIP() << "this system's iconv has no converter " << table.converter
                 << " for code page " << table.number;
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
    EXPECT_EQ(std::string(out), table.high[b - 0x80])
        << table.converter << " byte " << std::hex << b;
  }
  iconv_close(to_utf8);
}

std::string CodePageName(const testing::TestParamInfo<size_t>& info) {
  return std::to_string(kCodePageTables[info.param].number);
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageTableTest,
                         testing::Range<size_t>(0, kCodePageCount),
                         CodePageName);

// Code page 437 comes first: it is the one in effect until a run chooses
// another. The rest ascend, so that the list of those known reads in order.
TEST(CodePageTables, Start437AndAscend) {
  ASSERT_GT(kCodePageCount, 0u);
  EXPECT_EQ(kCodePageTables[0].number, 437);
  for (size_t k = 1; k < kCodePageCount; ++k)
    EXPECT_LT(kCodePageTables[k - 1].number, kCodePageTables[k].number);
}

}  // namespace
