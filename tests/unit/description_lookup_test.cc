#include "tool/description_lookup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/support/description_list_fixture.h"
#include "text/description_list.h"
#include "text/words.h"

namespace {

using DescriptionLookupTest = DescriptionListTest;

struct Want {
  bool found;
  uint16_t position;
  std::string description;
};

void ExpectLookup(const std::string& tag, const Want& want) {
  const DescriptionLookup got = FindDescription(tag);
  EXPECT_EQ(got.found, want.found) << "'" << tag << "'";
  EXPECT_EQ(got.position, want.position) << "'" << tag << "'";
  EXPECT_EQ(S(got.description), want.description) << "'" << tag << "'";
}

TEST_F(DescriptionLookupTest, FirstItemWithTheTagWinsIgnoringAsciiCase) {
  Add("OTHER.AREA Not this one");
  Add("Mixed.Tag First  description ");
  Add("MIXED.TAG Second description");
  ExpectLookup("mixed.tag", {true, 2, "First  description "});  // spacing kept
  ExpectLookup("other.AREA", {true, 1, "Not this one"});
}

TEST_F(DescriptionLookupTest, MissesFindNothing) {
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
  for (const char* tag : misses) ExpectLookup(tag, {false, 0, ""});
}

TEST_F(DescriptionLookupTest, EmptyListFindsNothing) {
  ExpectLookup("ANY", {false, 0, ""});
  ExpectLookup("", {false, 0, ""});
}

// An item of one word, such as a 59-byte tag with its space, has an empty
// description; a description cut at the item's 60 bytes is what is left.
TEST_F(DescriptionLookupTest, DescriptionIsTheItemFromItsSecondWord) {
  Add(std::string(59, 'T') + " gone");
  Add("CUT " + std::string(70, 'd'));
  Add("  LEAD   spaces  and  all  ");
  ExpectLookup(std::string(59, 't') + " ", {true, 1, ""});
  ExpectLookup("cut", {true, 2, std::string(56, 'd')});
  ExpectLookup("lead", {true, 3, "spaces  and  all  "});
}

// The index's tags, for ListLookUpOnly.
std::vector<ShortString<20>> g_index_tags;
ShortString<20> IndexTag(uint16_t i) { return g_index_tags[i - 1u]; }

// do_zoze tells the list the tags it will look up, its index's, which it
// loads before the list; the preview does not. For every tag of the index
// both must find the same item and description, and ListAdd must give the
// same first position for an item that some tag finds, 0 for any other.
// The items and tags bring keys in both letter cases, shorter and longer
// than a tag, behind leading spaces that push them near the item's end,
// and tags that are near misses of them.
TEST_F(DescriptionLookupTest, LookingUpOnlyTheIndexTagsFindsWhatEveryTagFinds) {
  std::mt19937 random(20250103);
  auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  const std::string bytes = "aAzZ[{@`09.\x84\xA4";
  std::vector<std::string> items;
  g_index_tags.clear();
  for (int k = 0; k < 3000; ++k) {
    std::string word;
    for (size_t n = pick(26); n > 0; --n) word += bytes[pick(bytes.size())];
    std::string item = std::string(pick(4) == 0 ? pick(50) : 0, ' ') + word;
    if (pick(5) != 0)
      item +=
          std::string(1 + pick(2), ' ') + "description " + std::to_string(k);
    items.push_back(item);
    std::string tag = word;
    for (char& c : tag)
      if (pick(2) == 0) c = static_cast<char>(std::tolower(c));
    switch (pick(6)) {
      case 0:
        tag += 'x';
        break;
      case 1:
        if (!tag.empty()) tag.pop_back();
        break;
      case 2:
        tag += ' ';
        break;
      default:
        break;
    }
    if (pick(3) == 0) g_index_tags.push_back(ShortString<20>(tag));
  }
  g_index_tags.push_back(ShortString<20>(""));
  g_index_tags.push_back(ShortString<20>("NOWHERE"));

  std::vector<uint16_t> added;
  for (const std::string& item : items) added.push_back(ListAdd(Str255(item)));
  std::vector<DescriptionLookup> full;
  std::vector<uint16_t> as_given;  // the word as given: matched byte for byte
  for (const ShortString<20>& tag : g_index_tags) {
    full.push_back(FindDescription(tag.view()));
    as_given.push_back(ListFind(Str255(tag)));
  }

  ListFree();
  ListInit();
  ListLookUpOnly(static_cast<uint16_t>(g_index_tags.size()), IndexTag);
  for (size_t k = 0; k < items.size(); ++k) {
    const Str255 key =
        ExtractWords(1, 1, StrUpper(Str255(items[k].substr(0, 60))));
    bool asked = false;
    for (const ShortString<20>& tag : g_index_tags)
      asked = asked || StrUpper(Str255(tag)) == key;
    ASSERT_EQ(ListAdd(Str255(items[k])), asked ? added[k] : 0)
        << "'" << items[k] << "'";
  }
  for (size_t t = 0; t < g_index_tags.size(); ++t) {
    const std::string tag(g_index_tags[t].view());
    ExpectLookup(tag,
                 {full[t].found, full[t].position, S(full[t].description)});
    ASSERT_EQ(ListFind(Str255(tag)), as_given[t]) << "'" << tag << "'";
    if (HasFailure()) return;
  }
  EXPECT_EQ(ListFind("NOT.ASKED"), 0);
}

}  // namespace
