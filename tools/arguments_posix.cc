// The POSIX half of the tools' arguments: argv holds them as given.
#include "command_line.h"

namespace tools {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace tools
