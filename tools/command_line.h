// The command line of a tool: `--help`, `--`, the flags the tool names and
// the operands. Every other argument that begins with '-' (a lone "-" too)
// is an option the tool does not know, so that no option is ever taken for
// a path; a path that begins with '-' is given after `--` or as ./-name.
#ifndef TOOLS_COMMAND_LINE_H_
#define TOOLS_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct ToolUsage {
  const char* name;      // "dbf-dump"
  const char* synopsis;  // what follows the name: "[--] FILE"; one line for each form
  const char* help;      // the rest of the --help text, lines ending in '\n'
  size_t min_operands;
  size_t max_operands;
  std::span<const std::string_view> flags = {};  // "--ignore-identity": options without a value
};

// The operands and flags, or the exit status the tool ends with: 0 after
// --help (the usage on standard output), 2 for an unknown option or a wrong
// number of operands (the usage on standard error).
struct ParsedCommandLine {
  std::vector<std::string> operands;
  std::vector<std::string_view> flags;
  std::optional<int> exit_status;

  bool Has(std::string_view flag) const;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv, const ToolUsage& usage);

// The program's arguments in UTF-8, its name first: argv itself on POSIX;
// on Windows the system's UTF-16 command line, since argv there is in the
// code page and loses what it cannot spell (halves arguments_posix.cc and
// arguments_windows.cc).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A command line the tool itself finds wrong: says why and how it is used,
// on standard error; the exit status 2 to end with.
int UsageError(const ToolUsage& usage, const std::string& why);

}  // namespace tools

#endif  // TOOLS_COMMAND_LINE_H_
