#include "text/description_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/description_list_fixture.h"

namespace {


TEST_F(DescriptionListTest, StartsEmpty) {
  EXPECT_EQ(ListCount, 0);
  EXPECT_EQ(S(ListGet(1)), "");
  EXPECT_EQ(S(ListGet(0)), "");
  EXPECT_EQ(ListHead, ListTail);
  ExpectChainIntact();
}

TEST_F(DescriptionListTest, GivesItemsBackByPositionFromOne) {
  Add("ONE first");
  Add("TWO second");
  Add("THREE third");
  EXPECT_EQ(ListCount, 3);
  EXPECT_EQ(S(ListGet(1)), "ONE first");
  EXPECT_EQ(S(ListGet(3)), "THREE third");
  EXPECT_EQ(S(ListGet(4)), "");
  EXPECT_EQ(S(ListGet(65535)), "");
  EXPECT_EQ(S(ListGet(0)), "");
  ExpectChainIntact();
}

TEST_F(DescriptionListTest, KeepsTheFirst60Bytes) {
  const std::string sixty = std::string(57, 'x') + "   ";  // trailing spaces
  struct Case {
    std::string in, stored;
  } cases[] = {
      {sixty, sixty},
      {sixty + "y", sixty},
      {std::string(255, 'z'), std::string(60, 'z')},
      {std::string(59, 'a'), std::string(59, 'a')},
      {"", ""},  // the empty string is an item too
  };
  for (const Case& c : cases) Add(c.in);
  ASSERT_EQ(ListCount, 5);
  for (uint16_t i = 1; i <= 5; ++i)
    EXPECT_EQ(S(ListGet(i)), cases[i - 1].stored) << "item " << i;
}

// The index keeps one entry a key, but the list keeps every item: equal
// strings are two items, and the first of them is the one found.
TEST_F(DescriptionListTest, EqualStringsAreSeparateItems) {
  EXPECT_EQ(Add("SAME x y"), 1);
  EXPECT_EQ(Add("SAME x y"), 1);
  EXPECT_EQ(ListCount, 2);
  ExpectChainIntact();
  EXPECT_EQ(S(ListGet(1)), "SAME x y");
  EXPECT_EQ(S(ListGet(2)), "SAME x y");
  EXPECT_EQ(ListFind("SAME"), 1);
  EXPECT_EQ(S(ListGet(2)), "SAME x y");  // after the cursor moved back to 1
}

// Lookups remember where they stopped; appends and reads may interleave in
// any order and every position must still give its own item.
TEST_F(DescriptionListTest, ReadsInAnyOrderAroundAppends) {
  std::vector<std::string> added;
  auto add = [&](int k) {
    added.push_back("ITEM" + std::to_string(k));
    Add(added.back());
  };
  for (int k = 1; k <= 5; ++k) add(k);
  EXPECT_EQ(S(ListGet(5)), "ITEM5");
  EXPECT_EQ(S(ListGet(2)), "ITEM2");  // back after a later position
  EXPECT_EQ(S(ListGet(2)), "ITEM2");  // the same position again
  EXPECT_EQ(S(ListGet(6)), "");       // beyond the end leaves no trace
  add(6);
  add(7);
  EXPECT_EQ(S(ListGet(7)), "ITEM7");
  EXPECT_EQ(S(ListGet(6)), "ITEM6");
  EXPECT_EQ(S(ListGet(1)), "ITEM1");
  EXPECT_EQ(S(ListGet(0)), "");
  EXPECT_EQ(S(ListGet(3)), "ITEM3");
  add(8);
  for (uint16_t i = 1; i <= ListCount; ++i)
    EXPECT_EQ(S(ListGet(i)), added[i - 1]) << "item " << i;
  for (uint16_t i = ListCount; i >= 1; --i)
    EXPECT_EQ(S(ListGet(i)), added[i - 1]) << "item " << i;
  ExpectChainIntact();
}

// What ListGet gives is the caller's own: it outlives the list and its
// nodes, and writing to it leaves the stored item alone.
TEST_F(DescriptionListTest, ListGetHandsOutCopies) {
  Add("KEEP me");
  Str255 copy = ListGet(1);
  Str255 changed = ListGet(1);
  changed = "changed";
  EXPECT_EQ(S(ListGet(1)), "KEEP me");
  ListFree();
  ListInit();
  Add("OTHER item");
  EXPECT_EQ(S(copy), "KEEP me");
}

TEST_F(DescriptionListTest, CanBeFreedAndCreatedAgain) {
  Add("OLD one");
  Add("OLD two");
  EXPECT_EQ(S(ListGet(2)), "OLD two");  // leaves the read position at 2
  ListFree();
  EXPECT_EQ(ListCount, 0);
  EXPECT_EQ(ListHead, nullptr);
  ListInit();
  EXPECT_EQ(S(ListGet(1)), "");
  Add("NEW one");
  Add("NEW two");
  EXPECT_EQ(S(ListGet(2)), "NEW two");
  EXPECT_EQ(S(ListGet(1)), "NEW one");
  ExpectChainIntact();
}

// A debug build checks the first word a caller says an item has.
TEST_F(DescriptionListTest, AFirstWordOtherThanTheRuleFindsStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "a build with NDEBUG does not check";
#else
  const ShortString<60> item("TAG text");
  EXPECT_EQ(ListAdd(item, ItemKey{0, 3}), 1);
  EXPECT_DEATH(ListAdd(item, ItemKey{0, 4}), "first_word");
#endif
}

}  // namespace
