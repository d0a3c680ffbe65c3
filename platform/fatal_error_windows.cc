#include "platform/fatal_error_system.h"

#include <windows.h>

// Windows keeps the whole number as the exit code, so a system error code
// above 255 reaches the caller as it is.
void ExitProcessWith(int status) { ExitProcess(static_cast<UINT>(status)); }
