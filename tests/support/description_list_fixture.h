// A fresh description list for each test, released again at its end, for
// the tests of the list and of the lookups over it.
#ifndef DO_ZOZE_TESTS_SUPPORT_DESCRIPTION_LIST_FIXTURE_H_
#define DO_ZOZE_TESTS_SUPPORT_DESCRIPTION_LIST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "tests/support/short_string_bytes.h"
#include "text/description_list.h"
#include "text/short_string.h"

// A fresh list for each test, released again at its end.
class DescriptionListTest : public ::testing::Test {
 protected:
  void SetUp() override { ListInit(); }
  void TearDown() override { ListFree(); }

  // ListAdd's answer: the position a lookup of the item's first word finds.
  static uint16_t Add(const std::string& s) { return ListAdd(Str255(s)); }

  // Checks the chain from ListHead: ListCount items, then the spare, which
  // is ListTail and ends the chain.
  static void ExpectChainIntact() {
    int nodes = 0;
    DescriptionNode* last = nullptr;
    for (DescriptionNode* n = ListHead; n; n = n->Next) {
      last = n;
      ++nodes;
    }
    EXPECT_EQ(nodes, ListCount + 1);
    EXPECT_EQ(last, ListTail);
    ASSERT_NE(ListTail, nullptr);
    EXPECT_EQ(ListTail->Next, nullptr);
  }
};

#endif  // DO_ZOZE_TESTS_SUPPORT_DESCRIPTION_LIST_FIXTURE_H_
