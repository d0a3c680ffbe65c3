// Word and string functions over ShortStrings.
//
// Positions are 1-based, and positions, counts and word numbers are 8-bit
// (0 to 255); a position of 0 in a result means "none". A word is a maximal
// run of bytes other than the space (32): TAB, NUL and every other byte
// belong to words. None of these fails or touches its arguments.
#ifndef DO_ZOZE_TEXT_WORDS_H_
#define DO_ZOZE_TEXT_WORDS_H_

#include <cstdint>

#include "text/short_string.h"

// The first n bytes of s (all of s when n >= its length).
Str255 LeftPart(uint8_t n, const Str255& s);
// The last n bytes of s (all of s when n >= its length).
Str255 RightPart(uint8_t n, const Str255& s);
// s with a to z raised to A to Z; every other byte as it was.
Str255 StrUpper(const Str255& s);
// Position of the n-th word beginning met by a scan from position start to
// the end of s. The byte at start begins a word when it is not a space,
// whatever stands before it. 0 when there is none.
uint8_t WordStart(uint8_t start, uint8_t n, const Str255& s);
// The number of words in s.
uint8_t WordCount(const Str255& s);
// Words start to start + count - 1 of s with the spaces between them as they
// stand. Spaces behind the run are dropped, except when the run reaches the
// last word of s: then the trailing spaces of s stay.
Str255 ExtractWords(uint8_t start, uint8_t count, const Str255& s);
// n bytes, each ch.
Str255 RepeatChar(uint8_t n, uint8_t ch);
// s with ch removed at the left end ('L'), the right end ('R'), both ('B')
// or everywhere ('A'); mode ignores letter case, ch does not. Any other mode
// returns s unchanged.
Str255 StripChar(uint8_t mode, uint8_t ch, const Str255& s);

#endif  // DO_ZOZE_TEXT_WORDS_H_
