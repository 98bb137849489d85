// The answers to --help and --version.
#include "startup/help_and_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace aging_reset {
namespace {

constexpr const char* kVersionText =
    "aging-reset " AGING_RESET_VERSION "\n"
    "Copyright (C) 2026 The aging-reset developers. All rights reserved.\n";

constexpr const char* kHelpText =
    "Usage: aging-reset [--help | --version]\n"
    "\n"
    "Resets the aging columns of the accounting table VIDF06: in every record\n"
    "not marked deleted, a negative UNITS and the columns CURRENT, THIRTY,\n"
    "SIXTY, NINETY and ONE_TWENT become 0. The table is C:\\Quor\\Data\\VIDF06.DBF,\n"
    "opened for exclusive use; the changes are committed all together or not\n"
    "at all. Any other argument is ignored.\n"
    "\n"
    "Environment:\n"
    "  CORVANE_DRIVE_C  the directory that drive C: stands for (default:\n"
    "                   ${XDG_DATA_HOME:-$HOME/.local/share}/corvane/drive_c)\n"
    "  CORVANE_CONSOLE  \"none\": no console; \"graphical\": a console window;\n"
    "                   by default a text console when standard input and\n"
    "                   standard output are both terminals\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    ended after an error; the error log KVTERROR.LOG is written to\n"
    "       the current directory\n"
    "  999  the runtime library is older than 1.82.0 (a shell sees 231)\n"
    "\n"
    "See aging-reset(1) for the details.\n";

int Answer(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    std::fprintf(stderr, "aging-reset: write error: %s\n", std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, const char* const argv[]) {
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help") return Answer(kHelpText);
  if (first == "--version") return Answer(kVersionText);
  return std::nullopt;
}

}  // namespace aging_reset
