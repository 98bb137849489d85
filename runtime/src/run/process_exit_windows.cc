/*
 * Passes the error level on unchanged, as Windows keeps all 32 bits of an exit code.
 */
#include "run/process_exit.h"

namespace corvane {

int ProcessExitCode(int error_level) { return error_level; }

}  // namespace corvane
