// FIFOs for the tests that run on Linux: lists that a writer feeds while
// the tool reads them, or that nobody ever writes.
#ifndef DO_ZOZE_TESTS_SUPPORT_FIFO_POSIX_H_
#define DO_ZOZE_TESTS_SUPPORT_FIFO_POSIX_H_

#include <string>

// A new FIFO at `path`, mode 0600: its owner's alone, so that only a run
// as that user (or root) can open it. Throws when it cannot, which fails
// the test.
void MakeFifo(const std::string& path);

#endif  // DO_ZOZE_TESTS_SUPPORT_FIFO_POSIX_H_
