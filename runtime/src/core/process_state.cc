// The error level and the program's name.
#include "core/process_state.h"

namespace corvane {
namespace {
int error_level = 0;
}

Value ErrorLevel() { return error_level; }
void SetErrorLevel(int level) { error_level = level; }

std::string ProgramShortName() {
  const std::string full = ProgramFullName();
  const std::size_t slash = full.find_last_of(kDirectorySeparators);
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace corvane
