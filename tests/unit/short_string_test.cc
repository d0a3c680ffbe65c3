#include "text/short_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

TEST(ShortString, AssigningALongerValueKeepsItsFirstBytes) {
  ShortString<5> s = "ABCDEFG";
  EXPECT_EQ(s.view(), "ABCDE");
  ShortString<3> t;
  t = s;
  EXPECT_EQ(t.view(), "ABC");
  Str255 wide = t;
  EXPECT_EQ(wide.view(), "ABC");
}

TEST(ShortString, AssignmentLeavesTheBytesBehindTheText) {
  ShortString<10> s = "0123456789";
  // Writes the length and two bytes; data[2] to data[9] still hold "23456789".
  s = "ab";
  EXPECT_EQ(s.len, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.data), 10), "ab23456789");

  uint8_t field[11] = {10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  ShortString<10> f;
  LoadField(f, field);
  f = "xyz";
  uint8_t out[11] = {};
  StoreField(f, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 11),
            std::string("\x03xyzDEFGHIJ", 11));
}

// A stored field holds every byte of the string, so a string made here
// (not loaded from a file) must hold zeros, not leftovers of its stack
// slot, behind its text. Each is built where the stack held 0xAA bytes.
TEST(ShortString, ANewStringStoresZerosBehindItsText) {
  const std::string want("\x02" "ab" "\0\0\0\0\0\0\0\0", 11);
  auto stored = [](const ShortString<10>& s) {
    uint8_t out[11];
    std::memset(out, 0x55, sizeof out);
    StoreField(s, out);
    return std::string(reinterpret_cast<char*>(out), sizeof out);
  };
  alignas(ShortString<10>) unsigned char room[sizeof(ShortString<10>)];
  auto built = [&](auto make) {
    std::memset(room, 0xAA, sizeof room);
    return stored(*make(static_cast<void*>(room)));
  };
  EXPECT_EQ(built([](void* at) { return new (at) ShortString<10>("ab"); }),
            want)
      << "from a C string";
  EXPECT_EQ(built([](void* at) {
              return new (at) ShortString<10>(std::string_view("ab"));
            }),
            want)
      << "from a string view";
  // A string of another capacity gives its text alone, not the bytes
  // behind it ("cd" here, left by an assignment).
  ShortString<4> narrower = "abcd";
  narrower = "ab";
  EXPECT_EQ(built([&](void* at) { return new (at) ShortString<10>(narrower); }),
            want)
      << "from a shorter string";
  ShortString<12> wider = "abcdefghijkl";
  wider = "ab";
  EXPECT_EQ(built([&](void* at) { return new (at) ShortString<10>(wider); }),
            want)
      << "from a longer string";
  // A copy is the whole field.
  ShortString<10> field = "abcdefghij";
  field = "ab";
  EXPECT_EQ(stored(ShortString<10>(field)),
            std::string("\x02" "abcdefghij", 11))
      << "a copy";
}

TEST(ShortString, AStoredLengthAboveTheCapacityReadsAsTheCapacity) {
  uint8_t field[21] = {200};
  for (int i = 1; i <= 20; ++i) field[i] = static_cast<uint8_t>('a' + i - 1);
  ShortString<20> tag;
  LoadField(tag, field);
  EXPECT_EQ(tag.view(), "abcdefghijklmnopqrst");
}

TEST(ShortString, JoiningStopsAt255) {
  Str255 a(std::string(200, 'a'));
  Str255 b(std::string(100, 'b'));
  // 200 + 100 is 300, so the last 45 of the b's are dropped.
  Str255 j = a + b;
  EXPECT_EQ(j.len, 255);
  EXPECT_EQ(j.view(), std::string(200, 'a') + std::string(55, 'b'));
  EXPECT_EQ(("x" + ShortString<3>("yz") + "!").view(), "xyz!");
}

TEST(ShortString, EqualityIsLengthAndBytes) {
  ShortString<10> a = "abc";
  Str255 b = "abc";
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == Str255("abc "));
  EXPECT_FALSE(a == Str255("ABC"));
  // Bytes behind the length do not count.
  ShortString<10> c = "abcdef";
  c = "abc";
  EXPECT_TRUE(a == c);
  EXPECT_TRUE(Str255(std::string_view("a\0b", 3)) != Str255("a"));
}

}  // namespace
