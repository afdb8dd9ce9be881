/*
 * Warns the user in a message box, setting the free global memory against the bytes asked for.
 */
#include "video/MemArray.h"

#include <cstdio>

#include "platform/host.h"

void ShowMemAllocError(std::uint64_t bytes) {
  char text[128];
  std::snprintf(text, sizeof text, "Memory free %ld Bs\nCan not alloc  %ld Bs",
                static_cast<long>(GlobalMemAvailable()), static_cast<long>(bytes));
  MessageBox(text, "Memory Error", mbOK, miWarning);
}
