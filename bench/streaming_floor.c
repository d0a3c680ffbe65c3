/* The streaming floor: the least work of any design for do_zoze's job.
 * The index's tags go into a hash table first; the list then streams
 * through a small buffer with one lookup per area line, and nothing of a
 * line that no entry wants is kept. Then the tool's record pass. */
#include <stdlib.h>

#include "bench/floor_files.h"
#include "bench/floor_lines.h"
#include "bench/floor_tags.h"

int main(int argc, char** argv) {
  static struct FloorFiles files;
  static struct FloorTags tags;
  static struct FloorLines lines;
  static const struct FloorDescription* found[kFloorEntries];
  FloorOpen(&files, argc, argv);
  FloorTagsBuild(&tags, &files);
  FloorLinesStart(&lines, files.list);
  const uint8_t* line;
  size_t len;
  while (FloorNextLine(&lines, &line, &len)) {
    struct FloorAreaLine area;
    if (!FloorAreaLineOf(line, len, &area)) continue;
    const int k = FloorTagsWant(&tags, area.tag, area.tag_len);
    if (k >= 0)
      FloorTake(&tags, k, area.tag_len, area.description, area.description_len);
  }
  FloorTagsFound(&tags, found);
  FloorRecordPass(&files, found);
  return 0;
}
