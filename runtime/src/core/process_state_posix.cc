#include <unistd.h>

#include <climits>

#include "core/process_state.h"

namespace corvane {

const char kDirectorySeparators[] = "/";

std::string ProgramFullName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("aging-reset");
}

}  // namespace corvane
