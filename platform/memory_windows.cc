/*
 * MaxAvail asks the system for its memory figures, and LargestFreeBlock reduces them to one capped
 * number.
 */
#include "platform/memory.h"

#include <windows.h>

#include "platform/memory_windows.h"

namespace {

constexpr uint64_t kMaxAvailCap = 2147483647;

}  // namespace

int32_t LargestFreeBlock(uint64_t avail_page_file, uint64_t avail_virtual) {
  uint64_t room =
      avail_page_file < avail_virtual ? avail_page_file : avail_virtual;
  // Capping before the cast keeps the value within int32_t: 3 GiB free gives 2147483647.
  if (room > kMaxAvailCap) room = kMaxAvailCap;
  return static_cast<int32_t>(room);
}

int32_t MaxAvail() {
  MEMORYSTATUSEX status;
  // The call fails unless dwLength already holds the structure's size.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return static_cast<int32_t>(kMaxAvailCap);
  return LargestFreeBlock(status.ullAvailPageFile, status.ullAvailVirtual);
}
