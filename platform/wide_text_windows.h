// UTF-8, the tool's strings, and UTF-16, the strings of the Windows API.
#ifndef DO_ZOZE_PLATFORM_WIDE_TEXT_WINDOWS_H_
#define DO_ZOZE_PLATFORM_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

// The UTF-16 form of `text`; a byte sequence that is not UTF-8 becomes
// U+FFFD. For text that is shown, never for names.
std::wstring WideText(std::string_view text);

// The UTF-16 form of a file name. False when the name holds a NUL or bytes
// that are not UTF-8: such a name cannot be given to the system whole, and a
// name changed on the way could open a different file.
bool WideName(std::string_view name, std::wstring& out);

// The UTF-8 form of `text`; an unpaired surrogate becomes U+FFFD.
std::string Utf8Text(std::wstring_view text);

#endif  // DO_ZOZE_PLATFORM_WIDE_TEXT_WINDOWS_H_
