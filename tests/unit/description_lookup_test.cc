#include "tool/description_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/description_list_fixture.h"
#include "text/description_list.h"

namespace {

using DescriptionLookupTest = DescriptionListTest;

struct Want {
  bool found;
  uint16_t position;
  std::string description;
};

void ExpectLookup(const std::string& tag, const Want& want) {
  const DescriptionLookup got = FindDescription(Str255(tag));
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

}  // namespace
