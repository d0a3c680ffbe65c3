/* The keep-every-line floor: the least work of the design do_zoze has,
 * which keeps every area line as a node of its own (the description list),
 * one allocation of the item a line. The nodes are looked up once each,
 * in list order, in the index's hash table; then the tool's record pass,
 * and the nodes are released, as the tool releases its list. */
#include <stdlib.h>
#include <string.h>

#include "bench/floor_files.h"
#include "bench/floor_lines.h"
#include "bench/floor_tags.h"

/* As the description list's node: a 60-byte item and the next node. */
struct Node {
  uint8_t len;
  uint8_t item[60];
  struct Node* next;
};

/* The item: tag, one space, description, the first 60 bytes of the three. */
static struct Node* NewNode(const struct FloorAreaLine* a) {
  struct Node* n = malloc(sizeof *n);
  if (!n) FloorFail("allocate");
  size_t len = 0;
  const uint8_t space = ' ';
  const uint8_t* pieces[3] = {a->tag, &space, a->description};
  const size_t sizes[3] = {a->tag_len, 1, a->description_len};
  for (int p = 0; p < 3; ++p) {
    const size_t take = sizes[p] < 60 - len ? sizes[p] : 60 - len;
    memcpy(n->item + len, pieces[p], take);
    len += take;
  }
  n->len = (uint8_t)len;
  n->next = NULL;
  return n;
}

int main(int argc, char** argv) {
  static struct FloorFiles files;
  static struct FloorTags tags;
  static struct FloorLines lines;
  static const struct FloorDescription* found[kFloorEntries];
  FloorOpen(&files, argc, argv);
  FloorTagsBuild(&tags, &files);
  FloorLinesStart(&lines, files.list);
  struct Node* head = NULL;
  struct Node** tail = &head;
  const uint8_t* line;
  size_t len;
  while (FloorNextLine(&lines, &line, &len)) {
    struct FloorAreaLine area;
    if (!FloorAreaLineOf(line, len, &area)) continue;
    *tail = NewNode(&area);
    tail = &(*tail)->next;
  }
  /* An item's first word is its tag, cut where the item is. */
  for (const struct Node* n = head; n; n = n->next) {
    const uint8_t* space = memchr(n->item, ' ', n->len);
    const size_t tag_len = space ? (size_t)(space - n->item) : n->len;
    const int k = FloorTagsWant(&tags, n->item, tag_len);
    if (k >= 0 && tag_len < n->len)
      FloorTake(&tags, k, tag_len, n->item + tag_len + 1, n->len - tag_len - 1);
  }
  FloorTagsFound(&tags, found);
  FloorRecordPass(&files, found);
  while (head) {
    struct Node* next = head->next;
    free(head);
    head = next;
  }
  return 0;
}
