#include "run/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {

void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() gives the lowest free number, which is fd itself: the ones
    // below it are open by now. Where even /dev/null is missing, the root
    // directory holds the place (reads and writes on it fail, harmlessly).
    if (open("/dev/null", O_RDWR | O_NOCTTY) == -1) open("/", O_RDONLY | O_DIRECTORY);
  }
}

}  // namespace corvane
