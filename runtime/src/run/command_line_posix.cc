/*
 * Copies the argc entries of argv unchanged into owned strings.
 */
#include "corvane/command_line.h"

namespace corvane {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) { return {argv, argv + argc}; }

}  // namespace corvane
