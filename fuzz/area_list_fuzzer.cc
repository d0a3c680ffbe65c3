// The area list reader, the description list and the tag lookup on any list
// file at all, each checked against a slow, literal reading of its rules:
// the items the list must hold, and what looking up a tag must find.
//
// The lookup answers from the list's index of first words; the literal
// reading walks the list item by item. do_zoze's reader is told the tags of
// an index made from the input (as its entries hold them), so its index
// holds their keys alone. A second round feeds the list directly, every key
// held, with many items made from the input's lines (the same ones again,
// in the other letter case, numbered into new keys, pushed behind spaces
// across the 60-byte cut) so that the index grows, holds duplicate keys and
// keys that differ only in case, and is asked between appends.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz/reference_words.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_files.h"
#include "tool/area_list_reader.h"
#include "tool/description_lookup.h"
#include "tool/run_state.h"

namespace {

// Far below the 65,535 items (12 bytes each at least) that would end the run
// through the error report.
constexpr size_t kMaxInput = 256 * 1024;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

std::string Text(const Str255& s) { return std::string(s.view()); }

// The lines of a list file as a reader of its format sees them: the data
// ends at the first 1Ah; a line ends at CR (one LF behind it included) or
// at a lone LF; each keeps its first 255 bytes.
std::vector<std::string> ListLines(const std::string& file) {
  std::string data = file.substr(0, file.find('\x1a'));
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < data.size()) {
    size_t end = data.find_first_of("\r\n", p);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(p, end - p).substr(0, 255));
    p = end;
    if (p < data.size()) {
      bool cr = data[p] == '\r';
      ++p;
      if (cr && p < data.size() && data[p] == '\n') ++p;
    }
  }
  return lines;
}

// The item each area line gives, in file order.
std::vector<std::string> ExpectedItems(const std::string& file) {
  std::vector<std::string> items;
  for (const std::string& line : ListLines(file)) {
    if (!line.empty() && line[0] == '%') continue;
    auto words = Words(line);
    if (words.size() <= 5) continue;  // blank or invalid
    std::string tag = line.substr(words[1].first,
                                  words[1].second - words[1].first);
    items.push_back((tag + " " + line.substr(words[4].first)).substr(0, 60));
  }
  return items;
}

void CheckListShape() {
  uint32_t nodes = 0;
  const DescriptionNode* last = nullptr;
  for (const DescriptionNode* n = ListHead; n; n = n->Next) {
    last = n;
    ++nodes;
  }
  if (nodes != ListCount + 1u || last != ListTail) Fail("list chain");
}

// The lookup read literally: every item fetched by position, its first
// word upper-cased compared with the tag upper-cased.
uint16_t SlowFind(const Str255& word) {
  for (uint32_t p = 1; p <= ListCount; ++p)
    if (ExtractWords(1, 1, StrUpper(ListGet(static_cast<uint16_t>(p)))) == word)
      return static_cast<uint16_t>(p);
  return 0;
}

// The same walk done once for all keys: each item's key and the first
// position that holds it.
std::map<std::string, uint16_t> FirstPositions() {
  std::map<std::string, uint16_t> first;
  for (uint32_t p = 1; p <= ListCount; ++p)
    first.emplace(
        Text(ExtractWords(1, 1, StrUpper(ListGet(static_cast<uint16_t>(p))))),
        static_cast<uint16_t>(p));
  return first;
}

// FindDescription and ListFind for `tag` against the first position that
// the walk finds, or `walk` itself when given; `items` are what the list
// must hold.
void CheckLookup(const std::map<std::string, uint16_t>& first,
                 const std::vector<std::string>& items, const std::string& tag,
                 bool walk = false) {
  const Str255 t(tag);
  auto at = [&](const Str255& word) -> uint16_t {
    if (walk) return SlowFind(word);
    auto it = first.find(Text(word));
    return it == first.end() ? 0 : it->second;
  };
  const uint16_t want = at(StrUpper(t));
  Str255 expected;
  if (want != 0) {
    const Str255 s(items[want - 1]);
    expected = ExtractWords(2, static_cast<uint8_t>(WordCount(s) - 1), s);
  }
  const DescriptionLookup lookup = FindDescription(t.view());
  if (lookup.found != (want != 0)) Fail("FindDescription found or not");
  if (lookup.position != want) Fail("FindDescription's position");
  if (lookup.description != expected) Fail("FindDescription's description");
  if (ListFind(StrUpper(t)) != want) Fail("ListFind position");
  // The word as given, letter case and all: matched byte for byte.
  if (ListFind(t) != at(t)) Fail("ListFind of a word not upper-cased");
}

std::string FlipCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Tags worth looking up for an item: its own tag, in the other letter case,
// with a space or a letter more or less, and the whole item.
void AddTagsOf(const std::string& item, std::vector<std::string>& tags) {
  const size_t b = item.find_first_not_of(' ');
  const std::string rest = b == std::string::npos ? "" : item.substr(b);
  const std::string first = rest.substr(0, rest.find(' '));
  for (const std::string& tag :
       {first, FlipCase(first), first + " ", first.substr(0, first.size() / 2),
        first + "X", rest, item})
    tags.push_back(tag);
}

// Tags worth looking up: those of items spread over the list, from its
// first items to its last, and some raw bytes of the input.
std::vector<std::string> TagsFor(const std::string& file,
                                 const std::vector<std::string>& items) {
  std::vector<std::string> tags = {"", " ", "NOWHERE"};
  const size_t step = items.size() / 16 + 1;
  for (size_t k = 0; k < items.size(); k += k < 6 ? 1 : step)
    AddTagsOf(items[k], tags);
  if (!items.empty()) AddTagsOf(items.back(), tags);
  if (!file.empty()) {
    size_t n = static_cast<unsigned char>(file[0]) % 24;
    tags.push_back(file.substr(1, n));
    tags.push_back(file.substr(file.size() / 2, n));
  }
  return tags;
}

void CheckItems(const std::vector<std::string>& items) {
  CheckListShape();
  if (ListCount != items.size()) Fail("item count");
  for (size_t k = 0; k < items.size(); ++k)
    if (Text(ListGet(static_cast<uint16_t>(k + 1))) != items[k])
      Fail("item text");
}

// Item k made from one of the input's lines, in round `round` over them:
// the line itself, in the other letter case, with k put into its first
// word (a key of its own), or numbered so behind spaces that push its first
// word across the 60-byte cut.
std::string Variant(const std::string& line, size_t round, size_t k) {
  if (round % 4 == 0) return line;
  if (round % 4 == 1) return FlipCase(line);
  const size_t b = line.find_first_not_of(' ');
  const size_t at = b == std::string::npos ? line.size() : b + 1;
  std::string numbered = line;
  numbered.insert(at, std::to_string(k));
  if (round % 4 == 2) return numbered;
  return std::string(40 + k % 23, ' ') + numbered;
}

// The list filled straight from the input's lines, many items of them, and
// looked up before, between and after the appends; then released and
// created again, when nothing of the old list may be found.
void CheckManyItems(const std::string& file) {
  std::vector<std::string> lines;
  for (size_t p = 0; p <= file.size() && lines.size() < 32;) {
    size_t end = file.find('\n', p);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(p, end - p).substr(0, 255));
    p = end + 1;
  }
  const size_t count = lines.size() * (4 + (file.empty() ? 0 : file[0] & 0x1F));
  const size_t total = count < 640 ? count : 640;

  ListInit();
  std::vector<std::string> items, tags;
  std::map<std::string, uint16_t> so_far;  // FirstPositions, kept up
  for (size_t k = 0; k < total; ++k) {
    const std::string item =
        Variant(lines[k % lines.size()], k / lines.size(), k);
    const uint16_t found = ListAdd(Str255(item));
    items.push_back(item.substr(0, 60));
    const auto kept = so_far.emplace(
        Text(ExtractWords(1, 1, StrUpper(Str255(items.back())))), ListCount);
    if (found != kept.first->second) Fail("ListAdd's first position");
    if (k < 4 || k % 101 == 0) {  // lookups between appends
      AddTagsOf(items.back(), tags);
      for (const std::string& tag : tags) CheckLookup(so_far, items, tag);
      tags.clear();
    }
  }
  CheckItems(items);
  tags = TagsFor(file, items);
  for (const std::string& tag : tags) CheckLookup(so_far, items, tag);

  ListFree();
  ListInit();
  const std::vector<std::string> fresh_items = {"FRESH item"};
  ListAdd(Str255(fresh_items[0]));
  const auto fresh = FirstPositions();
  for (size_t k = 0; k < tags.size(); k += 1 + tags.size() / 16)
    CheckLookup(fresh, fresh_items, tags[k]);
  ListFree();
}

// An index of areas whose tags are `tags` as its entries hold them: the
// first 20 bytes, behind a length byte that is the tag's own length, which
// reads as 20 when it is longer. Returns the tags as the index gives them.
std::vector<std::string> LoadIndexOf(const std::vector<std::string>& tags) {
  static uint8_t table[kIndexTableSize];
  std::memset(table, 0, sizeof table);
  std::vector<std::string> held;
  for (const std::string& tag : tags) {
    if (held.size() == kIndexEntrySlots) break;
    uint8_t* entry = table + held.size() * kIndexEntrySize;
    const size_t len = tag.size() < 20 ? tag.size() : 20;
    entry[0] = static_cast<uint8_t>(tag.size() < 255 ? tag.size() : 255);
    std::memcpy(entry + 1, tag.data(), len);
    held.push_back(tag.substr(0, len));
  }
  IndexTable = table;
  EntryCount = static_cast<uint16_t>(held.size());
  return held;
}

int DevNull() {
  static int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// The list the reader opens by name, as the tool opens one: a file in a
// directory of the fuzzer's own, rewritten for every input. (A /proc/self
// link to a memory file would do for any other user, but root's opens do
// not follow /proc's links; nor does root open a file of its own in a
// directory that every account can write, such as /tmp itself.)
std::string g_list_dir;
std::string g_list_path;

void RemoveListFile() {
  unlink(g_list_path.c_str());
  rmdir(g_list_dir.c_str());
}

const std::string& ListPath() {
  if (g_list_path.empty()) {
    const char* dir = getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") +
                       "/area_list_fuzzer.XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    g_list_dir = name;
    g_list_path = name + "/FILEBONE.NA";
    int fd = open(g_list_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  0600);
    if (fd < 0) std::abort();
    close(fd);
    atexit(RemoveListFile);
  }
  return g_list_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static bool started = [] {
    SysConsoleStart(DevNull());
    return true;
  }();
  (void)started;

  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::string& name = ListPath();
  int list = open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (list < 0 || write(list, data, size) != static_cast<ssize_t>(size) ||
      close(list) != 0)
    std::abort();
  if (TextOpen(ListFile, name, "area list") != 0) std::abort();

  const std::vector<std::string> items = ExpectedItems(file);
  const std::vector<std::string> tags = LoadIndexOf(TagsFor(file, items));
  ReadAreaList();
  CheckItems(items);
  const auto first = FirstPositions();
  for (size_t k = 0; k < tags.size(); ++k)
    CheckLookup(first, items, tags[k], /*walk=*/k < 24);
  ListFree();
  TextClose(ListFile);

  CheckManyItems(file);
  return 0;
}
