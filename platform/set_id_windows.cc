/*
 * Meets the set_id.h interface with a constant, asking the system nothing.
 */
#include "platform/set_id.h"

const char* RightsNotOwn() { return nullptr; }
