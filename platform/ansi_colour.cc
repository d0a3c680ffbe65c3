#include "platform/ansi_colour.h"

std::string SgrForAttribute(uint8_t attr) {
  attr &= 0x7F;
  if (attr == 7) return "\x1b[0m";
  // PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
  // ANSI order.
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  int fg_code = (fg < 8 ? 30 : 90) + kAnsi[fg & 7];
  int bg_code = 40 + kAnsi[bg];
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) +
         "m";
}
