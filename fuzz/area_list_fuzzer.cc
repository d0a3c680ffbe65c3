// The area list reader, the description list and the tag lookup on any list
// file at all, each checked against a slow, literal reading of its rules:
// the items the list must hold, and what looking up a tag must find.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/reference_words.h"
#include "platform/console.h"
#include "platform/text_file.h"
#include "text/description_list.h"
#include "text/words.h"
#include "tool/area_list_reader.h"
#include "tool/run_state.h"
#include "tool/update_pass.h"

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
bool SlowFind(const Str255& tag, Str255& found) {
  for (uint32_t p = 1; p <= ListCount; ++p) {
    Str255 s = ListGet(static_cast<uint16_t>(p));
    if (ExtractWords(1, 1, StrUpper(s)) == StrUpper(tag)) {
      found = ExtractWords(2, static_cast<uint8_t>(WordCount(s) - 1), s);
      return true;
    }
  }
  return false;
}

void CheckLookup(const Str255& tag) {
  const Str255 untouched("\x01 left alone \x02");
  Str255 expected = untouched;
  bool slow = SlowFind(tag, expected);
  LineBuffer = untouched;
  bool fast = FindDescription(tag);
  if (fast != slow) Fail("FindDescription found or not");
  if (LineBuffer != expected) Fail("FindDescription's LineBuffer");
}

std::string FlipCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Tags worth looking up: each of the first items' own tag, in other letter
// case, with a space or a letter more or less, and some raw bytes of the
// input.
std::vector<std::string> TagsFor(const std::string& file,
                                 const std::vector<std::string>& items) {
  std::vector<std::string> tags = {"", " ", "NOWHERE"};
  for (size_t k = 0; k < items.size() && k < 6; ++k) {
    const std::string& item = items[k];
    std::string first = item.substr(0, item.find(' '));
    tags.push_back(first);
    tags.push_back(FlipCase(first));
    tags.push_back(first + " ");
    tags.push_back(first.substr(0, first.size() / 2));
    tags.push_back(first + "X");
    tags.push_back(item);
  }
  if (!file.empty()) {
    size_t n = static_cast<unsigned char>(file[0]) % 24;
    tags.push_back(file.substr(1, n));
    tags.push_back(file.substr(file.size() / 2, n));
  }
  return tags;
}

int DevNull() {
  static int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static bool started = [] {
    ConsoleStart(DevNull());
    return true;
  }();
  (void)started;

  const std::string file(reinterpret_cast<const char*>(data), size);
  int mem = memfd_create("area-list", MFD_CLOEXEC);
  if (mem < 0 || write(mem, data, size) != static_cast<ssize_t>(size))
    std::abort();
  const std::string name = "/proc/self/fd/" + std::to_string(mem);
  if (TextOpen(ListFile, name, "area list") != 0) std::abort();

  ReadAreaList();

  const std::vector<std::string> items = ExpectedItems(file);
  CheckListShape();
  if (ListCount != items.size()) Fail("item count");
  for (size_t k = 0; k < items.size(); ++k)
    if (Text(ListGet(static_cast<uint16_t>(k + 1))) != items[k])
      Fail("item text");
  for (const std::string& tag : TagsFor(file, items)) CheckLookup(Str255(tag));

  ListFree();
  TextClose(ListFile);
  close(mem);
  return 0;
}
