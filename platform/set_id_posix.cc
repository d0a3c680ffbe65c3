#include "platform/set_id.h"

#include <unistd.h>

bool RunsSetId() { return getuid() != geteuid() || getgid() != getegid(); }
