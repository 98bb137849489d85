// The error level and the program's name.
#include "core/process_state.h"

#include <unistd.h>

#include <climits>

namespace corvane {
namespace {
int error_level = 0;
}

Value ErrorLevel() { return error_level; }
void SetErrorLevel(int level) { error_level = level; }

std::string ProgramFullName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("aging-reset");
}

std::string ProgramShortName() {
  const std::string full = ProgramFullName();
  const std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace corvane
