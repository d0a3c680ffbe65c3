/*
 * Matches list tags to index entries, ignoring ASCII letter case, through a hash table with linear
 * probing. FloorTagsBuild comes first and folds entries with equal tags onto one key. For each
 * area line, FloorTagsWant then looks for a key not yet taken, and FloorTake fills and marks it.
 * FloorTagsFound last spreads the descriptions back over the entries.
 */
#include "bench/floor_tags.h"

#include <string.h>

/* The tag upper-cased into `key`, zero behind it. */
static void KeyOf(uint8_t (*key)[kFloorKeyBytes], const uint8_t* tag,
                  size_t len) {
  memset(*key, 0, sizeof *key);
  for (size_t b = 0; b < len; ++b) {
    const uint8_t c = tag[b];
    (*key)[b] = c >= 'a' && c <= 'z' ? (uint8_t)(c - ('a' - 'A')) : c;
  }
}

static uint32_t Hash(const uint8_t (*key)[kFloorKeyBytes], size_t len) {
  const uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t h = (uint64_t)len * kMultiplier;
  for (size_t i = 0; i < len; i += 8) {
    uint64_t word;
    /* Whole words can be read because the key is zero-filled to 24 bytes: a 20-byte tag's last
       word covers bytes 16 to 23. */
    memcpy(&word, *key + i, sizeof word);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 32;
  }
  return (uint32_t)(h >> 20);
}

/* The slot that holds `key`, or the free one where it would go. */
static uint16_t* SlotOf(struct FloorTags* t, const uint8_t (*key)[kFloorKeyBytes],
                        size_t len) {
  uint32_t s = Hash(key, len) & (kFloorSlots - 1);
  /* This ends because at most 2,000 keys share 4,096 slots, so a free one turns up. */
  for (;; s = (s + 1) & (kFloorSlots - 1)) {
    uint16_t* slot = &t->slots[s];
    if (*slot == 0) return slot;
    const struct FloorKey* k = &t->keys[*slot - 1];
    if (k->len == len && memcmp(k->bytes, *key, sizeof *key) == 0) return slot;
  }
}

void FloorTagsBuild(struct FloorTags* t, const struct FloorFiles* f) {
  memset(t->slots, 0, sizeof t->slots);
  t->entries = f->entries;
  uint16_t held = 0;
  for (int i = 0; i < f->entries; ++i) {
    size_t len;
    const uint8_t* tag = FloorEntryTag(f, i, &len);
    uint8_t key[kFloorKeyBytes];
    KeyOf(&key, tag, len);
    uint16_t* slot = SlotOf(t, &key, len);
    if (*slot == 0) {
      struct FloorKey* k = &t->keys[held];
      memcpy(k->bytes, key, sizeof key);
      k->len = (uint8_t)len;
      k->taken = 0;
      *slot = ++held;
    }
    t->key_of[i] = (uint16_t)(*slot - 1);
  }
}

int FloorTagsWant(struct FloorTags* t, const uint8_t* tag, size_t len) {
  if (len > 20) return -1; /* longer than any index tag */
  uint8_t key[kFloorKeyBytes];
  KeyOf(&key, tag, len);
  const uint16_t* slot = SlotOf(t, &key, len);
  if (*slot == 0 || t->keys[*slot - 1].taken) return -1;
  return *slot - 1;
}

void FloorTake(struct FloorTags* t, int k, size_t tag_len, const uint8_t* text,
               size_t len) {
  /* A tag of 8 bytes leaves 51, so a 55-byte text is shown to 51 and stored to 50. */
  const size_t item_room = 60 - 1 - tag_len; /* tags here are 20 at most */
  if (len > item_room) len = item_room;
  /* Copied because the text may lie in the line buffer, which the next line can overwrite. */
  memcpy(t->texts[k], text, len);
  t->descriptions[k].text = t->texts[k];
  t->descriptions[k].shown = len;
  t->descriptions[k].len =
      len < kFloorDescriptionMax ? len : kFloorDescriptionMax;
  t->keys[k].taken = 1;
}

void FloorTagsFound(const struct FloorTags* t,
                    const struct FloorDescription** found) {
  for (int i = 0; i < t->entries; ++i) {
    const int k = t->key_of[i];
    /* Entries with the same tag get the same pointer into t, so t must outlive found. */
    found[i] = t->keys[k].taken ? &t->descriptions[k] : NULL;
  }
}
