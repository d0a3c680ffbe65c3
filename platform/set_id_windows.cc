/*
 * Answers the set-ID question with a constant, asking the system nothing.
 */
#include "platform/set_id.h"

bool RunsSetId() { return false; }
