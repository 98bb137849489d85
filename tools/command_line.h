// The command line of a tool: `--help`, `--` and the operands. Every other
// argument that begins with '-' (a lone "-" too) is an option the tool does
// not know, so that no option is ever taken for a path; a path that begins
// with '-' is given after `--` or as ./-name.
#ifndef TOOLS_COMMAND_LINE_H_
#define TOOLS_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct ToolUsage {
  const char* name;      // "dbf-dump"
  const char* synopsis;  // what follows the name: "[--] FILE"
  const char* help;      // the rest of the --help text, lines ending in '\n'
  size_t min_operands;
  size_t max_operands;
};

// The operands, or the exit status the tool ends with: 0 after --help (the
// usage on standard output), 2 for an unknown option or a wrong number of
// operands (the usage line on standard error).
struct ParsedCommandLine {
  std::vector<std::string> operands;
  std::optional<int> exit_status;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv, const ToolUsage& usage);

}  // namespace tools

#endif  // TOOLS_COMMAND_LINE_H_
