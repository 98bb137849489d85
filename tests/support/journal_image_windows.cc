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
  return {.inode = status.inode,
          .has_birth_time = status.has_birth_time,
          .birth_seconds = status.birth_seconds,
          .birth_nanoseconds = status.birth_nanoseconds,
          .inode_is_file_index = status.inode_is_file_index};
}

}  // namespace corvane::dbf::testing
