#include "platform/fatal_error.h"

#include <unistd.h>

void ExitProcessWith(int status) { _exit(status & 0xFF); }
