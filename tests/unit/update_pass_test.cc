#include "tool/update_pass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/description_list_fixture.h"
#include "tool/area_files.h"

namespace {

// The pass run with hooks that only note what they are given: the order of
// its calls, and each record as it would be written back.
struct Seen {
  std::vector<std::string> calls;
  std::vector<std::string> written;  // the Description field's 51 bytes
};

std::string Tag(const AreaIndexEntry* e) {
  return e ? std::string(e->Tag.view()) : "-";
}

void NoteRead(void* context, const AreaIndexEntry& entry) {
  static_cast<Seen*>(context)->calls.push_back("read " + Tag(&entry));
  // A record whose old description is longer than any new one below, so
  // that the bytes an assignment leaves behind show.
  RecordBuffer = AreaRecord{};
  RecordBuffer.Description = "0123456789 old description";
}

void NoteFound(void* context, const DescriptionLookup& lookup) {
  static_cast<Seen*>(context)->calls.push_back(
      "found " + std::to_string(lookup.position));
}

void NoteWrite(void* context, const AreaIndexEntry& entry,
               const DescriptionLookup&) {
  Seen& seen = *static_cast<Seen*>(context);
  seen.calls.push_back("write " + Tag(&entry));
  uint8_t field[51];
  StoreField(RecordBuffer.Description, field);
  seen.written.emplace_back(reinterpret_cast<const char*>(field), sizeof field);
}

void NoteStep(void* context, const AreaIndexEntry* done,
              const AreaIndexEntry* next) {
  static_cast<Seen*>(context)->calls.push_back("step " + Tag(done) + " " +
                                               Tag(next));
}

class UpdatePassTest : public DescriptionListTest {
 protected:
  void SetUp() override {
    DescriptionListTest::SetUp();
    table_.assign(kIndexTableSize, 0);
    IndexTable = table_.data();
    EntryCount = 0;
  }
  void TearDown() override {
    IndexTable = nullptr;
    EntryCount = 0;
    DescriptionListTest::TearDown();
  }
  void AddEntry(const std::string& tag) {
    uint8_t* bytes = IndexTable + EntryCount * kIndexEntrySize;
    StoreField(ShortString<20>(tag), bytes);
    bytes[21] = static_cast<uint8_t>(EntryCount * 4);  // any offset
    ++EntryCount;
  }
  Seen Run(bool with_shows = true) {
    Seen seen;
    UpdatePassHooks hooks;
    hooks.context = &seen;
    hooks.read_record = NoteRead;
    hooks.write_record = NoteWrite;
    if (with_shows) {
      hooks.found = NoteFound;
      hooks.step = NoteStep;
    }
    RunUpdatePass(hooks);
    return seen;
  }

  std::vector<uint8_t> table_;
};

TEST_F(UpdatePassTest, EachEntryIsReadLookedUpAndFoundOnesWrittenInOrder) {
  Add("ONE First");
  Add("two Second  with spacing ");
  Add("One Loses to the first");
  AddEntry("one");
  AddEntry("ABSENT");
  AddEntry("TWO");
  const Seen seen = Run();
  EXPECT_EQ(seen.calls, (std::vector<std::string>{
                            "step - one", "read one", "found 1", "write one",
                            "step one ABSENT", "read ABSENT",
                            "step ABSENT TWO", "read TWO", "found 2",
                            "write TWO", "step TWO -"}));
  EXPECT_EQ(ChangedCount, 2);
  // The assignment writes the length and the new bytes; the old bytes
  // behind them stay, as they do in the file.
  ASSERT_EQ(seen.written.size(), 2u);
  EXPECT_EQ(seen.written[0].substr(0, 27),
            std::string("\x05") + "First56789 old description");
  EXPECT_EQ(seen.written[1].substr(0, 27),
            std::string("\x15") + "Second  with spacing ption");
}

TEST_F(UpdatePassTest, ShowsMayBeLeftOutAndAnEmptyIndexCallsNothing) {
  Add("AREA Text");
  EXPECT_TRUE(Run().calls.empty());
  AddEntry("AREA");
  EXPECT_EQ(Run(false).calls,
            (std::vector<std::string>{"read AREA", "write AREA"}));
  EXPECT_EQ(ChangedCount, 1);
}

}  // namespace
