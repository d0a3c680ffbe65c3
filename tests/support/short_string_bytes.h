// The bytes of a ShortString as a std::string, for the text layer's tests
// to compare with literals.
#ifndef DO_ZOZE_TESTS_SUPPORT_SHORT_STRING_BYTES_H_
#define DO_ZOZE_TESTS_SUPPORT_SHORT_STRING_BYTES_H_

#include <string>

#include "text/short_string.h"

inline std::string S(const Str255& s) { return std::string(s.view()); }

#endif  // DO_ZOZE_TESTS_SUPPORT_SHORT_STRING_BYTES_H_
