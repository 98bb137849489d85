// The command line, read before anything else runs: the two questions a
// Unix user asks any program before trusting it with a table, --help and
// --version, are answered; an option the program does not know (-h,
// --dry-run, "-" and "--" among them) is refused before any table is
// touched, since a user who asks what a tool does must not change the
// accounting data by asking. Plain words are left alone: callers pass them,
// and the job reads none.
#ifndef CORVANE_STARTUP_HELP_AND_VERSION_H_
#define CORVANE_STARTUP_HELP_AND_VERSION_H_

#include <optional>

namespace aging_reset {

// Exit code of a command line that the program refuses.
inline constexpr int kUsageError = 2;

// When the first argument is exactly "--help" or "--version", writes the
// answer to standard output and returns the exit code: 0, or 1 when the
// answer could not be written. Otherwise, when any argument begins with
// "-", writes a usage line to standard error and returns kUsageError.
// Otherwise returns nothing and writes nothing.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[]);

}  // namespace aging_reset

#endif  // CORVANE_STARTUP_HELP_AND_VERSION_H_
