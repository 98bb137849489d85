// The Windows half of a tool's new file: the Env's as it is.
#include "new_file.h"

#include <cstring>
#include <string>

namespace tools {

int CreateNewFile(const std::string& path, std::unique_ptr<corvane::File>* out) {
  return corvane::Env::Default()->Open(path, corvane::Env::OpenMode::kCreateNew, out);
}

std::string FailureText(int err) {
  if (!corvane::IsSystemCode(err)) return std::strerror(err);
  return "system error " + std::to_string(corvane::SystemCodeOf(err));
}

}  // namespace tools
