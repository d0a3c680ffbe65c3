// Reads the area list (FILEBONE.NA format) into the description list.
//
// Each line is, in this order of tests: a comment (first byte '%'), blank
// (nothing but spaces), invalid (one to five words: reported, not stored), or
// an area line (six words or more). An area line stores its word 2, the tag,
// one space, and the line from word 5 to its end with its spacing as it
// stands; the list keeps the first 60 bytes of that.
#ifndef DO_ZOZE_TOOL_AREA_LIST_READER_H_
#define DO_ZOZE_TOOL_AREA_LIST_READER_H_

#include "text/short_string.h"

// The line in hand; the update pass later leaves a found description here.
extern Str255 LineBuffer;

// Creates the description list, writes the status line and reads the whole
// list file (the program run's ListFile) into it.
void ReadAreaList();

#endif  // DO_ZOZE_TOOL_AREA_LIST_READER_H_
