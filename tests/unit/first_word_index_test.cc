// The list's index of first words, through ListFind and ListAdd: what an
// index could get wrong that a walk over the list cannot.
#include "text/first_word_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/description_list_fixture.h"
#include "text/description_list.h"
#include "text/words.h"

namespace {

using FirstWordIndexTest = DescriptionListTest;

TEST_F(FirstWordIndexTest, FirstOfTheDuplicateKeysWinsWhateverTheirCase) {
  EXPECT_EQ(Add("other.area Not this one"), 1);
  EXPECT_EQ(Add("Mixed.Tag First"), 2);
  EXPECT_EQ(Add("MIXED.TAG Second"), 2);
  EXPECT_EQ(Add("mixed.tag Third"), 2);
  EXPECT_EQ(ListFind("MIXED.TAG"), 2);
  EXPECT_EQ(ListFind("Mixed.Tag"), 0);  // a word matches byte for byte
  // Keys that differ only in a byte outside a to z are different keys.
  EXPECT_EQ(Add("MIXED.TAG\x84 Umlaut"), 5);
  EXPECT_EQ(Add("MIXED{TAG Brace"), 6);
  EXPECT_EQ(ListFind("MIXED.TAG\x84"), 5);
  EXPECT_EQ(ListFind("MIXED{TAG"), 6);
  EXPECT_EQ(ListFind("MIXED[TAG"), 0);  // '[' is not '{' upper-cased
  EXPECT_EQ(ListFind("OTHER.AREA"), 1);
}

// The 60-byte cut can shorten a first word, or leave it alone with its
// trailing spaces: the key is the first word of the item as stored.
TEST_F(FirstWordIndexTest, KeyIsTheFirstWordOfTheStoredItem) {
  Add(std::string(55, ' ') + "LONGWORD description");  // stored: "LONGW"
  Add(std::string(70, 'x') + " y");                    // stored: 60 x
  Add(std::string(59, 'T') + " description");          // stored: 59 T, space
  Add("LONE  ");  // one word: its trailing spaces belong to it
  EXPECT_EQ(ListFind("LONGWORD"), 0);
  EXPECT_EQ(ListFind("LONGW"), 1);
  EXPECT_EQ(ListFind(Str255(std::string(60, 'X'))), 2);
  EXPECT_EQ(ListFind(Str255(std::string(61, 'X'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(70, 'X'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(59, 'T'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(59, 'T') + " ")), 3);
  EXPECT_EQ(ListFind("LONE"), 0);
  EXPECT_EQ(ListFind("LONE "), 0);
  EXPECT_EQ(ListFind("LONE  "), 4);
}

TEST_F(FirstWordIndexTest, ItemsAppendedAfterALookupAreFound) {
  Add("EARLY one");
  EXPECT_EQ(ListFind("LATE"), 0);
  EXPECT_EQ(S(ListGet(1)), "EARLY one");  // the lookup moved ListGet's cursor
  Add("LATE two");
  Add("EARLY three");  // a later duplicate changes nothing
  EXPECT_EQ(ListFind("LATE"), 2);
  EXPECT_EQ(ListFind("EARLY"), 1);
  EXPECT_EQ(S(ListGet(3)), "EARLY three");
  EXPECT_EQ(S(ListGet(2)), "LATE two");
  ExpectChainIntact();
}

TEST_F(FirstWordIndexTest, FreedListLeavesNothingToFind) {
  Add("OLD gone");
  EXPECT_EQ(ListFind("OLD"), 1);
  ListFree();
  EXPECT_EQ(ListFind("OLD"), 0);
  ListInit();
  EXPECT_EQ(ListFind("OLD"), 0);
  Add("NEW here");
  EXPECT_EQ(ListFind("OLD"), 0);
  EXPECT_EQ(ListFind("NEW"), 1);
}

// Thousands of keys, each in three items, the later ones in other letter
// case: the index grows many times over, and every key must still give the
// first item that has it; words that are no key give nothing.
TEST_F(FirstWordIndexTest, EveryKeyGivesItsFirstItemAsTheIndexGrows) {
  constexpr int kKeys = 3000;
  auto key = [](int k) { return "area." + std::to_string(k); };
  for (int round = 0; round < 3; ++round)
    for (int k = 0; k < kKeys; ++k) {
      std::string tag = key(k);
      if (round > 0) tag = S(StrUpper(Str255(tag)));
      Add(tag + " round " + std::to_string(round));
    }
  ASSERT_EQ(ListCount, 3 * kKeys);
  for (int k = 0; k < kKeys; ++k) {
    const Str255 upper = StrUpper(Str255(key(k)));
    ASSERT_EQ(ListFind(upper), k + 1) << key(k);
    ASSERT_EQ(ListFind(Str255(S(upper) + "X")), 0) << key(k);
  }
  ExpectChainIntact();
}

// FirstWordOf must find the first word exactly where ExtractWords(1, 1) does,
// and ListFind must decide as "the item's first word, upper-cased, equals the
// word" built from the word functions.
void ExpectAsTheWordRule(const std::string& item, const std::string& tag) {
  ListFree();
  ListInit();
  ListAdd(Str255(item));
  const Str255 s = ListGet(1);
  const Str255 first = ExtractWords(1, 1, s);
  const ItemKey key = FirstWordOf(s);
  ASSERT_EQ(std::string(s.view().substr(key.start, key.length)), S(first))
      << "item '" << S(s) << "'";
  const Str255 word = StrUpper(Str255(tag));
  const uint16_t want = StrUpper(first) == word ? 1 : 0;
  ASSERT_EQ(ListFind(word), want)
      << "item '" << S(s) << "' tag '" << tag << "'";
}

// Every item and tag of up to four bytes over an alphabet of a case pair, a
// pair of non-letters 32 apart and the space.
TEST_F(FirstWordIndexTest, DecidesAsTheWordRuleOnEveryShortString) {
  const char alphabet[] = {'a', 'A', '[', '{', ' '};
  std::vector<std::string> strings = {""};
  for (size_t from = 0; strings.back().size() < 4;) {
    size_t to = strings.size();
    for (size_t i = from; i < to; ++i)
      for (char c : alphabet) strings.push_back(strings[i] + c);
    from = to;
  }
  for (const std::string& item : strings)
    for (const std::string& tag : strings) {
      ExpectAsTheWordRule(item, tag);
      if (HasFatalFailure()) return;
    }
}

// Longer items and tags, up to the item's 60 bytes and beyond: tags made
// from the item's first word with letters and bytes 32 apart swapped here
// and there, spaces added or cut, so that near misses of every kind come up.
TEST_F(FirstWordIndexTest, DecidesAsTheWordRuleOnLongerStrings) {
  std::mt19937 random(20240611);
  const std::string bytes = "aAzZ[{@`\x84\xA4 ";
  auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string item;
    size_t length = pick(70);
    for (size_t i = 0; i < length; ++i)
      item += pick(3) == 0 ? ' ' : bytes[pick(bytes.size())];
    size_t b = item.find_first_not_of(' ');
    std::string tag = b == std::string::npos ? std::string() : item.substr(b);
    size_t space = tag.find(' ');
    if (space != std::string::npos && pick(4) != 0) tag.resize(space);
    for (char& c : tag)
      if (pick(3) == 0) c = static_cast<char>(c ^ 0x20);
    switch (pick(4)) {
      case 0:
        tag += std::string(pick(3), ' ');
        break;
      case 1:
        if (!tag.empty()) tag.pop_back();
        break;
      default:
        break;
    }
    ExpectAsTheWordRule(item, tag);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
