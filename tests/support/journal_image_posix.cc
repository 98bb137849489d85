// The table's identity as the POSIX Env reads it: statx for the inode and
// the birth time, FS_IOC_GETVERSION for the inode's generation.
#include "journal_image.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace corvane::dbf::testing {

TableIdentity IdentityOf(const std::string& path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0) {
    throw std::runtime_error("cannot examine " + path);
  }
  TableIdentity identity{st.stx_ino};
  if ((st.stx_mask & STATX_BTIME) != 0) {
    identity = {st.stx_ino, true, st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int generation = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
    identity.has_generation = true;
    identity.generation = static_cast<uint32_t>(generation);
  }
  if (fd >= 0) ::close(fd);
  return identity;
}

}  // namespace corvane::dbf::testing
