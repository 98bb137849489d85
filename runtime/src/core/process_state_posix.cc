/*
 * Finds the running executable through Linux's /proc/self/exe link, with a fixed name when the
 * link cannot be read.
 */
#include "core/process_state.h"

#include <unistd.h>

#include <climits>

namespace corvane {

const char kDirectorySeparators[] = "/";

std::string ProgramFullName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("aging-reset");
}

}  // namespace corvane
