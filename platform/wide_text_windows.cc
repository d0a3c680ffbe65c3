/*
 * Converts between UTF-8 and UTF-16 in two calls of the Windows API: the first, without a buffer,
 * gives the length, the second fills a string of that size. Shown text and file names share one
 * helper and differ in the flags they pass.
 */
#include "platform/wide_text_windows.h"

#include <windows.h>

#include <climits>

namespace {

// The conversions take int counts; the tool's strings are far shorter.
int Count(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

bool ToWide(std::string_view text, DWORD flags, std::wstring& out) {
  out.clear();
  // The API fails on a length of zero, so empty text is answered here, as a success.
  if (text.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, flags, text.data(), Count(text.size()),
                              nullptr, 0);
  // With MB_ERR_INVALID_CHARS a bad sequence ends here, `out` still empty.
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(CP_UTF8, flags, text.data(), Count(text.size()),
                             out.data(), n) == n;
}

}  // namespace

std::wstring WideText(std::string_view text) {
  std::wstring out;
  ToWide(text, 0, out);
  return out;
}

bool WideName(std::string_view name, std::wstring& out) {
  if (name.find('\0') != std::string_view::npos) return false;
  return ToWide(name, MB_ERR_INVALID_CHARS, out);
}

std::string Utf8Text(std::wstring_view text) {
  std::string out;
  if (text.empty()) return out;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), Count(text.size()),
                              nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  if (WideCharToMultiByte(CP_UTF8, 0, text.data(), Count(text.size()),
                          out.data(), n, nullptr, nullptr) != n)
    out.clear();
  return out;
}
