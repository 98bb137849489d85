// Single quotes around the text; each quote inside closes, escapes, reopens.
#include "shell_quoted.h"

namespace test_support {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace test_support
