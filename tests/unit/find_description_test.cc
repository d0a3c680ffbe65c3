#include "tool/update_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/description_list_fixture.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_list_reader.h"

namespace {

// FindDescription over the list. LineBuffer is the reader's line; a lookup
// leaves a found description there and nothing on a miss.
class FindDescriptionTest : public DescriptionListTest {
 protected:
  void SetUp() override {
    DescriptionListTest::SetUp();
    LineBuffer = "untouched";
  }
};

TEST_F(FindDescriptionTest, FirstItemWithTheTagWinsIgnoringAsciiCase) {
  Add("OTHER.AREA Not this one");
  Add("Mixed.Tag First  description ");
  Add("MIXED.TAG Second description");
  EXPECT_TRUE(FindDescription("mixed.tag"));
  EXPECT_EQ(S(LineBuffer), "First  description ");  // spacing kept
  EXPECT_TRUE(FindDescription("other.AREA"));
  EXPECT_EQ(S(LineBuffer), "Not this one");
}

TEST_F(FindDescriptionTest, MissLeavesLineBufferAsItWas) {
  Add("TAG.A one two");
  Add("\x84TAG x y");  // a-umlaut: no case folding for it
  Add("TAG_B x y");
  const char* misses[] = {
      "TAG",        // a prefix of a tag
      "TAG.A1",     // longer than it
      "TAG.A one",  // the tag and part of the description
      " TAG.A",     // spaces are bytes of the tag
      "TAG.A ",
      "\x8ETAG",  // A-umlaut against a-umlaut
      "TAG-B",
      "",  // the empty tag
  };
  for (const char* tag : misses) {
    EXPECT_FALSE(FindDescription(tag)) << "'" << tag << "'";
    EXPECT_EQ(S(LineBuffer), "untouched") << "'" << tag << "'";
  }
}

TEST_F(FindDescriptionTest, EmptyListFindsNothing) {
  EXPECT_FALSE(FindDescription("ANY"));
  EXPECT_FALSE(FindDescription(""));
  EXPECT_EQ(S(LineBuffer), "untouched");
}

// An item of one word, such as a 59-byte tag with its space, keeps its
// trailing spaces as its first word: only a tag with the same spaces matches,
// and its description is empty.
TEST_F(FindDescriptionTest, OneWordItemKeepsItsTrailingSpaces) {
  Add("LONE  ");
  EXPECT_FALSE(FindDescription("LONE"));
  EXPECT_FALSE(FindDescription("LONE "));
  EXPECT_EQ(S(LineBuffer), "untouched");
  EXPECT_TRUE(FindDescription("lone  "));
  EXPECT_EQ(S(LineBuffer), "");
}

// The list's index of first words, through ListFind and FindDescription:
// what an index could get wrong that a walk over the list cannot.

TEST_F(FindDescriptionTest, FirstOfTheDuplicateKeysWinsWhateverTheirCase) {
  EXPECT_EQ(Add("other.area Not this one"), 1);
  EXPECT_EQ(Add("Mixed.Tag First"), 2);
  EXPECT_EQ(Add("MIXED.TAG Second"), 2);
  EXPECT_EQ(Add("mixed.tag Third"), 2);
  EXPECT_EQ(ListFind("MIXED.TAG"), 2);
  EXPECT_EQ(ListFind("Mixed.Tag"), 0);  // a word matches byte for byte
  EXPECT_TRUE(FindDescription("mIXED.tAG"));
  EXPECT_EQ(S(LineBuffer), "First");
  // Keys that differ only in a byte outside a to z are different keys.
  EXPECT_EQ(Add("MIXED.TAG\x84 Umlaut"), 5);
  EXPECT_EQ(Add("MIXED{TAG Brace"), 6);
  EXPECT_TRUE(FindDescription("mixed.tag\x84"));
  EXPECT_EQ(S(LineBuffer), "Umlaut");
  EXPECT_TRUE(FindDescription("MIXED{TAG"));
  EXPECT_EQ(S(LineBuffer), "Brace");
  EXPECT_FALSE(FindDescription("MIXED[TAG"));  // '[' is not '{' upper-cased
}

// The 60-byte cut can shorten a first word, or leave it alone with its
// trailing spaces: the key is the first word of the item as stored.
TEST_F(FindDescriptionTest, KeyIsTheFirstWordOfTheStoredItem) {
  Add(std::string(55, ' ') + "LONGWORD description");  // stored: "LONGW"
  Add(std::string(70, 'x') + " y");                    // stored: 60 x
  Add(std::string(59, 'T') + " description");          // stored: 59 T, space
  EXPECT_EQ(ListFind("LONGWORD"), 0);
  EXPECT_EQ(ListFind("LONGW"), 1);
  EXPECT_TRUE(FindDescription("longw"));
  EXPECT_EQ(S(LineBuffer), "");
  EXPECT_EQ(ListFind(Str255(std::string(60, 'X'))), 2);
  EXPECT_EQ(ListFind(Str255(std::string(61, 'X'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(70, 'X'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(59, 'T'))), 0);
  EXPECT_EQ(ListFind(Str255(std::string(59, 'T') + " ")), 3);
}

TEST_F(FindDescriptionTest, ItemsAppendedAfterALookupAreFound) {
  Add("EARLY one");
  EXPECT_FALSE(FindDescription("LATE"));
  EXPECT_EQ(S(ListGet(1)), "EARLY one");  // the lookup moved ListGet's cursor
  Add("LATE two");
  Add("EARLY three");  // a later duplicate changes nothing
  EXPECT_TRUE(FindDescription("late"));
  EXPECT_EQ(S(LineBuffer), "two");
  EXPECT_TRUE(FindDescription("early"));
  EXPECT_EQ(S(LineBuffer), "one");
  EXPECT_EQ(S(ListGet(3)), "EARLY three");
  EXPECT_EQ(S(ListGet(2)), "LATE two");
  ExpectChainIntact();
}

TEST_F(FindDescriptionTest, FreedListLeavesNothingToFind) {
  Add("OLD gone");
  EXPECT_EQ(ListFind("OLD"), 1);
  ListFree();
  EXPECT_EQ(ListFind("OLD"), 0);
  EXPECT_FALSE(FindDescription("OLD"));
  ListInit();
  EXPECT_EQ(ListFind("OLD"), 0);
  Add("NEW here");
  EXPECT_EQ(ListFind("OLD"), 0);
  EXPECT_EQ(ListFind("NEW"), 1);
  EXPECT_EQ(S(LineBuffer), "untouched");
}

// Thousands of keys, each in three items, the later ones in other letter
// case: the index grows many times over, and every key must still give the
// first item that has it; words that are no key give nothing.
TEST_F(FindDescriptionTest, EveryKeyGivesItsFirstItemAsTheIndexGrows) {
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
  EXPECT_TRUE(FindDescription("AREA.2999"));
  EXPECT_EQ(S(LineBuffer), "round 0");
  ExpectChainIntact();
}

// The lookup must decide exactly as "the item's first word, upper-cased,
// equals the tag upper-cased" built from the word functions, and leave the
// same description.
void ExpectLookupAsTheWordRule(const std::string& item,
                               const std::string& tag) {
  ListFree();
  ListInit();
  ListAdd(Str255(item));
  Str255 s = ListGet(1);
  bool expected = ExtractWords(1, 1, StrUpper(s)) == StrUpper(Str255(tag));
  LineBuffer = "untouched";
  ASSERT_EQ(FindDescription(Str255(tag)), expected)
      << "item '" << S(s) << "' tag '" << tag << "'";
  Str255 want = expected
                    ? ExtractWords(2, static_cast<uint8_t>(WordCount(s) - 1), s)
                    : Str255("untouched");
  ASSERT_EQ(S(LineBuffer), S(want))
      << "item '" << S(s) << "' tag '" << tag << "'";
}

// Every item and tag of up to four bytes over an alphabet of a case pair, a
// pair of non-letters 32 apart and the space.
TEST_F(FindDescriptionTest, DecidesAsTheWordRuleOnEveryShortString) {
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
      ExpectLookupAsTheWordRule(item, tag);
      if (HasFatalFailure()) return;
    }
}

// Longer items and tags, up to the item's 60 bytes: tags made from the
// item's first word with letters and bytes 32 apart swapped here and there,
// spaces added or cut, so that near misses of every kind come up.
TEST_F(FindDescriptionTest, DecidesAsTheWordRuleOnLongerStrings) {
  std::mt19937 random(20240611);
  const std::string bytes = "aAzZ[{@`\x84\xA4 ";
  auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string item;
    size_t length = pick(61);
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
    ExpectLookupAsTheWordRule(item, tag);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
