// The POSIX half of a tool's new file: the Env's, widened to what the umask allows.
#include "new_file.h"

#include <sys/stat.h>

#include <cstring>

namespace tools {

int CreateNewFile(const std::string& path, std::unique_ptr<corvane::File>* out) {
  if (const int err = corvane::Env::Default()->Open(path, corvane::Env::OpenMode::kCreateNew, out); err != 0) {
    return err;
  }
  // The umask is read by setting it: a tool has no other thread to race.
  const mode_t umask = ::umask(0);
  ::umask(umask);
  return (*out)->ChangeMode(0666 & ~static_cast<uint32_t>(umask));
}

std::string FailureText(int err) { return std::strerror(err); }

}  // namespace tools
