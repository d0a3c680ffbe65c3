// Bytes looked at eight at a time, in one 64-bit word: the scans over lines
// and keys that run once for each of up to 65,535 list lines.
//
// Byte k of the eight sits in bits 8k to 8k + 7 of the word whatever the
// machine's byte order; where that order is the machine's own, a load or a
// store is one instruction.
#ifndef DO_ZOZE_PLATFORM_EIGHT_BYTES_H_
#define DO_ZOZE_PLATFORM_EIGHT_BYTES_H_

#include <cstdint>

constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

inline uint64_t LoadWord(const uint8_t* p) {
  return uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16 |
         uint64_t{p[3]} << 24 | uint64_t{p[4]} << 32 | uint64_t{p[5]} << 40 |
         uint64_t{p[6]} << 48 | uint64_t{p[7]} << 56;
}

inline void StoreWord(uint8_t* p, uint64_t w) {
  for (int k = 0; k < 8; ++k) p[k] = static_cast<uint8_t>(w >> (8 * k));
}

// The low `n` bytes set (n from 0 to 7).
constexpr uint64_t LowBytes(int n) { return (uint64_t{1} << (8 * n)) - 1; }

// The high bit of each byte of `w` that equals `c`, and no other bit (byte
// k's is bit 8k + 7). The XOR turns those bytes into zero, and the sum sets
// a byte's high bit unless the byte is zero, without a carry from one byte
// into the next.
constexpr uint64_t BytesEqual(uint64_t w, uint8_t c) {
  constexpr uint64_t kLow7 = ~kHighBits;
  const uint64_t x = w ^ (c * kEachByte);
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

#endif  // DO_ZOZE_PLATFORM_EIGHT_BYTES_H_
