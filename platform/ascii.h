// ASCII letter case, the only case the tool knows: a to z against A to Z.
// Every other byte, the letters of every code page included, is its own
// upper case.
#ifndef DO_ZOZE_PLATFORM_ASCII_H_
#define DO_ZOZE_PLATFORM_ASCII_H_

#include <cstdint>

constexpr uint8_t AsciiUpper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}

constexpr char AsciiUpper(char c) {
  return static_cast<char>(AsciiUpper(static_cast<uint8_t>(c)));
}

#endif  // DO_ZOZE_PLATFORM_ASCII_H_
