/*
 * Turns an error level into an exit code that keeps a failure visible: POSIX reports only the low
 * eight bits, so 256 would read as 0 and becomes 1.
 */
#include "run/process_exit.h"

namespace corvane {

int ProcessExitCode(int error_level) { return error_level != 0 && (error_level & 0xFF) == 0 ? 1 : error_level; }

}  // namespace corvane
