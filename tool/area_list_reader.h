// Reads the area list (FILEBONE.NA format) into the description list.
//
// Each line is, in this order of tests: a comment (first byte '%'), blank
// (nothing but spaces), invalid (one to five words: reported, not stored), or
// an area line (six words or more). An area line stores its word 2, the tag,
// one space, and the line from word 5 to its end with its spacing as it
// stands; the list keeps the first 60 bytes of that.
#ifndef DO_ZOZE_TOOL_AREA_LIST_READER_H_
#define DO_ZOZE_TOOL_AREA_LIST_READER_H_

#include <cstdint>

#include "text/short_string.h"

// The invalid line handed to a hook; the update pass later leaves a found
// description here.
extern Str255 LineBuffer;

// What the reader tells its caller about the lines it meets. Lines are
// numbered from 1 in the order they are read, comments and blank lines
// included. Either hook may be null; each is handed `context` as it is.
struct ListLineHooks {
  void* context = nullptr;
  // A line of one to five words, as read (at most its first 255 bytes).
  void (*invalid_line)(void* context, uint64_t number,
                       const Str255& line) = nullptr;
  // An area line, just after the list has taken its item in as item
  // ListCount, with the position of the item that a lookup of its tag finds
  // (its own, unless an earlier line gave the same tag).
  void (*area_line)(void* context, uint64_t number, uint16_t found) = nullptr;
};

// Reads the whole list file (the program run's ListFile) into the
// description list, which ListInit has created, and tells `hooks` about
// each invalid line and each area line. Writes nothing itself.
void ReadListLines(const ListLineHooks& hooks);

// do_zoze's reading: creates the description list, which will be asked
// for the loaded index's tags alone (ListLookUpOnly), writes the status
// line, and reads the list file with each invalid line shown on the
// console.
void ReadAreaList();

#endif  // DO_ZOZE_TOOL_AREA_LIST_READER_H_
