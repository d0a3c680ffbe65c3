#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

TEST(SgrForAttribute, PcColoursToAnsi) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0m"},         // normal: the terminal's own colours
      {0x0E, "\x1b[0;93;40m"},   // yellow
      {0x0B, "\x1b[0;96;40m"},   // light cyan
      {0x1F, "\x1b[0;97;44m"},   // white on blue
      {0x4E, "\x1b[0;93;41m"},   // yellow on red
      {0x06, "\x1b[0;33;40m"},   // brown
      {0x71, "\x1b[0;34;47m"},   // blue on light grey
      {0x00, "\x1b[0;30;40m"},
      {0x08, "\x1b[0;90;40m"},   // dark grey
      {0x8E, "\x1b[0;93;40m"},   // blink bit ignored
      {0x87, "\x1b[0m"},         // normal with the blink bit is still normal
      {0xCE, "\x1b[0;93;41m"},
      {0xFF, "\x1b[0;97;47m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SgrForAttribute(c.attr), c.sgr) << std::hex << c.attr;
}

}  // namespace
