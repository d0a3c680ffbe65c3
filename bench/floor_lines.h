/* The area list as the floors read it, by do_zoze's rules: a line ends at
 * CR (an LF right behind it belongs to that end) or at a lone LF, the first
 * 1Ah byte ends the data, and only a line's first 255 bytes count. An area
 * line is one that does not begin with "%" and holds six words or more,
 * words being runs of bytes other than the space; its tag is word 2 and its
 * description the line from word 5 to its end. */
#ifndef DO_ZOZE_BENCH_FLOOR_LINES_H_
#define DO_ZOZE_BENCH_FLOOR_LINES_H_

#include <stddef.h>
#include <stdint.h>

enum { kFloorLineMax = 255 };

/* Streams the list through one small buffer: a line that lies whole in it
 * is handed out where it lies, and only one that runs across a refill is
 * copied, at most its first 255 bytes. */
struct FloorLines {
  int fd;
  size_t pos, end;
  int at_end;
  uint8_t carry[kFloorLineMax];
  uint8_t buf[64 * 1024];
};

void FloorLinesStart(struct FloorLines* r, int fd);

/* The next line's first bytes (at most 255) and their count; 0 at the end
 * of the data. The bytes stay valid until the next call. */
int FloorNextLine(struct FloorLines* r, const uint8_t** line, size_t* len);

struct FloorAreaLine {
  const uint8_t* tag;
  size_t tag_len;
  const uint8_t* description;
  size_t description_len;
};

/* True when the line is an area line; `out` then points into it. */
int FloorAreaLineOf(const uint8_t* line, size_t len,
                    struct FloorAreaLine* out);

#endif /* DO_ZOZE_BENCH_FLOOR_LINES_H_ */
