#include "platform/code_page.h"

#include <windows.h>

#include <climits>

// The OEM code page is the one in which DOS programs on this machine show
// their text, and so the one its sysop's lists were most likely kept in.
int MachineCodePage() {
  const UINT oem = GetOEMCP();
  const int number = oem <= INT_MAX ? static_cast<int>(oem) : 0;
  return IsKnownCodePage(number) ? number : 437;
}
