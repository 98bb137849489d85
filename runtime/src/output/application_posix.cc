/*
 * Asks isatty about both standard streams; one redirected stream gives false.
 */
#include "output/application.h"

#include <unistd.h>

namespace corvane {

bool StandardStreamsOnTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

}  // namespace corvane
