#include "platform/standard_output.h"

#include <string>

#include "platform/run.h"
#include "platform/system.h"

namespace {

constexpr size_t kWriteSize = 64 * 1024;
constexpr const char* kLabel = "standard output";

std::string g_pending;

void Send(std::string_view bytes) {
  if (const int err = WriteStream(SysStandardOutput(), bytes))
    WriteFailed(err, "write", kLabel);
}

}  // namespace

void OutWrite(std::string_view bytes) {
  // A caller that gathers its own blocks has them written as they are.
  if (g_pending.empty() && bytes.size() >= kWriteSize) {
    Send(bytes);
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
  Send(g_pending);
  g_pending.clear();
}
