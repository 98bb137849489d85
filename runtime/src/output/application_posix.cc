#include <unistd.h>

#include "output/application.h"

namespace corvane {

bool StandardStreamsOnTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

}  // namespace corvane
