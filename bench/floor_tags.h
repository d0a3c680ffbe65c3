/* The index's tags in a hash table, for the floors' one lookup per area
 * line: keyed by the tag with a to z raised to A to Z (no other byte
 * changes), as do_zoze compares them. Entries with the same tag share one
 * key, and so are both found. The first list line that brings a key gives
 * its description; later ones are passed over. */
#ifndef DO_ZOZE_BENCH_FLOOR_TAGS_H_
#define DO_ZOZE_BENCH_FLOOR_TAGS_H_

#include <stddef.h>
#include <stdint.h>

#include "bench/floor_files.h"

enum { kFloorKeyBytes = 24 }; /* a tag's 20 at most, zero behind them */

struct FloorKey {
  uint8_t bytes[kFloorKeyBytes];
  uint8_t len;
  uint8_t taken;
};

enum { kFloorSlots = 4096 }; /* a power of 2, at least twice the entries */

/* What a lookup reads (the slots and the keys) is kept apart from the
 * descriptions, which only a found tag touches. */
struct FloorTags {
  uint16_t slots[kFloorSlots]; /* a key's number from 1; 0 is free */
  struct FloorKey keys[kFloorEntries];
  uint16_t key_of[kFloorEntries];
  int entries;
  struct FloorDescription descriptions[kFloorEntries];
  uint8_t texts[kFloorEntries][60];
};

void FloorTagsBuild(struct FloorTags* t, const struct FloorFiles* f);

/* The number of the key that `tag` (as the list writes it) finds, when no
 * earlier line has taken it; -1 otherwise. */
int FloorTagsWant(struct FloorTags* t, const uint8_t* tag, size_t len);

/* Gives key k the description do_zoze would show and store: `text` is the
 * list's description behind a tag of `tag_len` bytes, shown as far as the
 * item of tag, space and description keeps it (60 bytes), and stored to
 * 50 of those. */
void FloorTake(struct FloorTags* t, int k, size_t tag_len, const uint8_t* text,
               size_t len);

/* found[i]: entry i's description, or null when its tag was not found. */
void FloorTagsFound(const struct FloorTags* t,
                    const struct FloorDescription** found);

#endif /* DO_ZOZE_BENCH_FLOOR_TAGS_H_ */
