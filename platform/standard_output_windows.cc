/*
 * Defines the line end; the header's extern declaration gives this const external linkage.
 */
#include "platform/standard_output.h"

const std::string_view kOutLineEnd = "\r\n";
