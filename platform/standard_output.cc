#include "platform/standard_output.h"

#include <string>

#include "platform/file_io.h"

namespace {

constexpr size_t kWriteSize = 64 * 1024;
constexpr const char* kLabel = "standard output";

std::string g_pending;

}  // namespace

void OutWrite(std::string_view bytes) {
  // A caller that gathers its own blocks has them written as they are.
  if (g_pending.empty() && bytes.size() >= kWriteSize) {
    FileWriteText(StandardOutputFile(), bytes, kLabel);
    return;
  }
  g_pending.append(bytes);
  if (g_pending.size() >= kWriteSize) OutFlush();
}

void OutWriteLines(std::string_view text) {
  for (size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    OutWrite(text.substr(0, end));
    OutWrite(kOutLineEnd);
    text.remove_prefix(end + 1);
  }
  OutWrite(text);
}

void OutFlush() {
  if (g_pending.empty()) return;
  FileWriteText(StandardOutputFile(), g_pending, kLabel);
  g_pending.clear();
}
