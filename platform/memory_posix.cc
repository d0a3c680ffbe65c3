#include "platform/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/memory_posix.h"

namespace {

constexpr int64_t kMaxAvailCap = 2147483647;

// Bytes of address space the process maps now; -1 when it cannot be told.
// Read without stdio, so it needs no memory of its own when memory is short.
int64_t MappedBytes() {
  int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[64];
  ssize_t got = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (got <= 0) return -1;
  buf[got] = '\0';
  char* end = nullptr;
  long long pages = std::strtoll(buf, &end, 10);
  if (end == buf || pages < 0) return -1;
  return pages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int32_t LargestFreeBlockUnder(int64_t limit, int64_t mapped,
                              int64_t page_size) {
  if (page_size < 1) page_size = 1;
  int64_t room = mapped < 0 ? limit : limit - mapped;
  room = room / page_size * page_size -
         3 * static_cast<int64_t>(sizeof(size_t));
  if (room < 0) room = 0;
  if (room > kMaxAvailCap) room = kMaxAvailCap;
  return static_cast<int32_t>(room);
}

int32_t MaxAvail() {
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
    return static_cast<int32_t>(kMaxAvailCap);
  int64_t limit = rl.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                      ? INT64_MAX
                      : static_cast<int64_t>(rl.rlim_cur);
  return LargestFreeBlockUnder(limit, MappedBytes(), sysconf(_SC_PAGESIZE));
}
