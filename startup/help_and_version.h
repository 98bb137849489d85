// The two questions a Unix user asks any program before trusting it with a
// table: --help and --version, answered by the entry point before anything
// else runs. Every other command line is left alone: the job reads none.
#ifndef CORVANE_STARTUP_HELP_AND_VERSION_H_
#define CORVANE_STARTUP_HELP_AND_VERSION_H_

#include <optional>

namespace aging_reset {

// When the first argument is exactly "--help" or "--version", writes the
// answer to standard output and returns the exit code: 0, or 1 when the
// answer could not be written. Otherwise returns nothing and writes nothing.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const argv[]);

}  // namespace aging_reset

#endif  // CORVANE_STARTUP_HELP_AND_VERSION_H_
