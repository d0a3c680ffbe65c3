/*
 * Ends the process without atexit handlers; status 300 becomes 44.
 */
#include "platform/fatal_error_system.h"

#include <unistd.h>

void ExitProcessWith(int status) { _exit(status & 0xFF); }
