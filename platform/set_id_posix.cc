#include "platform/set_id.h"

#include <sys/auxv.h>
#include <unistd.h>

// AT_SECURE is the kernel's own word that this program gained rights at its
// start: set-ID bits, and file capabilities, which leave the ids alone.
const char* RightsNotOwn() {
  const bool user = getuid() != geteuid();
  const bool group = getgid() != getegid();
  if (user && group) return "set-user-ID and set-group-ID";
  if (user) return "set-user-ID";
  if (group) return "set-group-ID";
  return getauxval(AT_SECURE) != 0 ? "with file capabilities" : nullptr;
}
