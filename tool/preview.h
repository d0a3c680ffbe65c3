// The preview: what a do_zoze run on the same home and list would change,
// worked out with do_zoze's own start-up, index loader, list reader and
// update pass, and shown on standard output without changing anything.
//
// The area files are opened for reading only, so read-only files are fine;
// nothing is written to any file, and nothing goes to the console but one
// line when the run ends early: an orderly end's message (status 1), the
// usage error's hint (status 2, from preview_main.cc) or the "^C" of a
// break (status 255). Every file is read to its end before the
// first byte of the report is written, so a run that fails on a file shows
// nothing but the error report.
#ifndef DO_ZOZE_TOOL_PREVIEW_H_
#define DO_ZOZE_TOOL_PREVIEW_H_

#include "tool/preview_options.h"

// The whole preview; ends the run with status 0 when the report is out.
[[noreturn]] void RunPreview(const PreviewOptions& options);

#endif  // DO_ZOZE_TOOL_PREVIEW_H_
