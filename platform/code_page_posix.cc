#include "platform/code_page.h"

// A POSIX system has no DOS code page of its own: its terminals show
// Unicode, and lists come from DOS machines of every kind.
int MachineCodePage() { return 437; }
