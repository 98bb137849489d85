// The answers to --help and --version, and the refusal of other options.
#include "startup/help_and_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "corvane/functions.h"

namespace aging_reset {
namespace {

// Has no newline of its own, because Refuse places it at the end of a longer line and ends that
// line itself.
constexpr const char* kUsage = "usage: aging-reset [--help | --version]";

// AGING_RESET_VERSION has to expand to a string literal: the compiler joins it to its neighbours,
// so nothing is formatted at run time.
constexpr const char* kVersionText =
    "aging-reset " AGING_RESET_VERSION "\n"
    "Copyright (C) 2026 The aging-reset developers. All rights reserved.\n";

// The two numbers given for the old runtime are one status: a shell sees the low eight bits, and
// 999 - 3 * 256 = 231.
constexpr const char* kHelpText =
    "Usage: aging-reset [--help | --version]\n"
    "\n"
    "Resets the aging columns of the accounting table VIDF06: in every record\n"
    "not marked deleted, a negative UNITS and the columns CURRENT, THIRTY,\n"
    "SIXTY, NINETY and ONE_TWENT become 0. The table is C:\\Quor\\Data\\VIDF06.DBF,\n"
    "opened for exclusive use. A crash or a power cut never leaves the table\n"
    "half-written; an error during the walk keeps the records reset before it\n"
    "(they are committed on the way out). Words that do not begin with \"-\"\n"
    "are ignored; any other option is refused with exit status 2.\n"
    "\n"
    "Environment:\n"
    "  CORVANE_DRIVE_C  the directory that drive C: stands for; set but empty\n"
    "                   is an error; when unset, $XDG_DATA_HOME/corvane/drive_c,\n"
    "                   or $HOME/.local/share/corvane/drive_c when XDG_DATA_HOME\n"
    "                   is unset, empty or relative (without HOME, the home\n"
    "                   directory from the password database)\n"
    "  CORVANE_CONSOLE  \"none\": no console; \"graphical\": a console window;\n"
    "                   by default a text console when standard input and\n"
    "                   standard output are both terminals\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    ended after an error; the error log KVTERROR.LOG is written to\n"
    "       the current directory, and without a terminal one line on\n"
    "       standard error tells the error and where its log is\n"
    "  2    an option the program does not know; nothing was done\n"
    "  999  the runtime library is older than 1.82.0 (a shell sees 231)\n"
    "\n"
    "See aging-reset(1) for the details.\n";

// Flushes before returning, so that a failure such as a full disk still turns the exit code into
// 1; fputs alone may merely fill the buffer. ferror also catches a write that failed before the
// flush.
int Answer(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // Copied at once, since the calls that print the message may change errno.
    const int error = errno;
    std::fprintf(stderr, "aging-reset: write error: %s\n", std::strerror(error));
    return 1;
  }
  return 0;
}

// The refused option is outside text: escaped before it reaches a terminal.
int Refuse(std::string_view option) {
  const std::string shown = corvane::PRINTABLE(std::string(option)).string();
  std::fprintf(stderr, "aging-reset: unknown option '%s'; %s\n", shown.c_str(), kUsage);
  return kUsageError;
}

}  // namespace

// Just the first argument can ask a question. "--help -x" prints the help and returns 0, while
// "word --help" reaches the loop and is refused with 2.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[]) {
  // Also covers an argc of 0, so argv[1] is read only when it exists.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help") return Answer(kHelpText);
  if (first == "--version") return Answer(kVersionText);
  // Starts again at the first argument, which may itself be an unknown option such as "-h".
  for (int i = 1; i < argc; ++i) {
    // An empty argument has its terminating zero at index 0, so it counts as a plain word.
    if (argv[i][0] == '-') return Refuse(argv[i]);
  }
  return std::nullopt;
}

}  // namespace aging_reset
