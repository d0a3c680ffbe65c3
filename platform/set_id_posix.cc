#include "platform/set_id.h"

#include <sys/auxv.h>
#include <unistd.h>

// AT_SECURE is the kernel's own word that this program gained rights at its
// start: set-ID bits, and file capabilities, which leave the ids alone.
bool RunsSetId() {
  return getuid() != geteuid() || getgid() != getegid() ||
         getauxval(AT_SECURE) != 0;
}
