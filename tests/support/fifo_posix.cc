/*
 * Creates a FIFO through mkfifo; an existing path counts as failure, reported with errno's text.
 */
#include "tests/support/fifo_posix.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <stdexcept>

void MakeFifo(const std::string& path) {
  if (mkfifo(path.c_str(), 0600) != 0)
    throw std::runtime_error("cannot make FIFO " + path + ": " +
                             strerror(errno));
}
