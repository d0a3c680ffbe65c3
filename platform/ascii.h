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

// AsciiUpper of each of the eight bytes of `w`. A byte's low seven bits
// plus an offset reach its high bit from 'a' on, plus another from past 'z'
// on, without a carry into the next byte; where exactly one of the two does
// and the byte's own high bit is clear, it is a lower-case letter, and
// 20h comes off.
constexpr uint64_t AsciiUpperWord(uint64_t w) {
  constexpr uint64_t kEach = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = w & ~kHigh;
  const uint64_t from_a = low7 + (0x80 - 'a') * kEach;
  const uint64_t past_z = low7 + (0x80 - 'z' - 1) * kEach;
  const uint64_t lower = (from_a ^ past_z) & ~w & kHigh;
  return w ^ (lower >> 2);
}

#endif  // DO_ZOZE_PLATFORM_ASCII_H_
