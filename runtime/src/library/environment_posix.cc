/*
 * Asks the system for its name and makes names absolute by joining text alone: links, "." and ".."
 * stay, and the file need not exist.
 */
#include "library/environment.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace corvane {

std::string SystemName() {
  utsname system{};
  if (::uname(&system) != 0) return "Linux";
  return std::string(system.sysname) + " " + system.release + " " + system.machine;
}

std::string FullPathOf(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  // Given no buffer, getcwd allocates one, which free must release.
  const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
  if (!directory) return name;
  std::string path = directory.get();
  if (path.back() != '/') path += '/';
  return path + name;
}

}  // namespace corvane
