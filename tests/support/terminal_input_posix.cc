/*
 * Points descriptor 0 at /dev/null when it is a terminal; a pipe or file stays.
 */
#include "terminal_input.h"

#include <fcntl.h>
#include <unistd.h>

namespace test_support {

void DetachTerminalInput() {
  if (!::isatty(STDIN_FILENO)) return;
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::dup2(null, STDIN_FILENO);
  ::close(null);
}

}  // namespace test_support
