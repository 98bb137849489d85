#include "sync_path.h"

#include <fcntl.h>
#include <unistd.h>

namespace aging_bench {

bool SyncPath(const std::string& path, bool whole_file_system) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 && (!whole_file_system || syncfs(fd) == 0);
  return close(fd) == 0 && synced;
}

}  // namespace aging_bench
