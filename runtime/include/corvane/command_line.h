// The program's command line, as its entry point reads it before the run.
#ifndef CORVANE_COMMAND_LINE_H_
#define CORVANE_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "corvane/export.h"

namespace corvane {

// The arguments in UTF-8, the program's own name first: main's argv as it
// came on POSIX systems; on Windows, where main's argv is in the ANSI code
// page and loses whatever that cannot spell, the system's UTF-16 command
// line, split as the system splits it.
CORVANE_EXPORT std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace corvane

#endif  // CORVANE_COMMAND_LINE_H_
