// The table's identity as the Windows Env reads it (the file index, the
// creation time), through the Env itself: the system has no second way.
#include "journal_image.h"

#include <memory>
#include <stdexcept>

#include "corvane/env.h"

namespace corvane::dbf::testing {

TableIdentity IdentityOf(const std::string& path) {
  std::unique_ptr<File> file;
  FileStatus status;
  if (Env::Default()->Open(path, Env::OpenMode::kReadOnly, &file) != 0 || file->Stat(&status) != 0) {
    throw std::runtime_error("cannot examine " + path);
  }
  return {status.inode, status.has_birth_time, status.birth_seconds, status.birth_nanoseconds};
}

}  // namespace corvane::dbf::testing
