// The error report's words: the whole number, in three digits at least,
// and the location; the line always ends in ".", CR, LF.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/run.h"

namespace {

std::string Report(int code, std::string_view what,
                   std::string_view object = {}) {
  char out[kErrorReportSize];
  const size_t n = FormatErrorReport(out, code, what, object);
  return std::string(out, n);
}

TEST(FormatErrorReport, ShowsTheWholeNumberInThreeDigitsAtLeast) {
  const struct {
    int code;
    const char* shown;
  } cases[] = {
      {0, "000"},      {5, "005"},       {32, "032"},
      {101, "101"},    {999, "999"},     {1000, "1000"},
      {1450, "1450"},  {12345, "12345"}, {INT_MAX, "2147483647"},
      {-1, "000"},  // no number of the system's is negative
  };
  for (const auto& c : cases)
    EXPECT_EQ(Report(c.code, "write", "AREAFILE.KV"),
              std::string("Error ") + c.shown + " at write AREAFILE.KV.\r\n")
        << c.code;
}

TEST(FormatErrorReport, LocationWithAndWithoutAnObject) {
  EXPECT_EQ(Report(32, "console write"), "Error 032 at console write.\r\n");
  // A location too long for the buffer is cut; the line end never is.
  const std::string report = Report(1450, std::string(400, 'x'));
  ASSERT_EQ(report.size(), kErrorReportSize);
  EXPECT_EQ(report.substr(0, 17), "Error 1450 at xxx");
  EXPECT_EQ(report.substr(report.size() - 4), "x.\r\n");
}

}  // namespace
