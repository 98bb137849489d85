// The checked open of a file the runtime writes.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {
namespace {

int CloseWith(int fd, int err) {
  ::close(fd);
  errno = err;
  return -1;
}

// A write lock on the whole file, however it grows: 0, or the errno. A
// file system that has no such locks (EINVAL: a kernel without them) is
// no reason to refuse the file.
int LockForWriting(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return EAGAIN;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return 0;
    return errno;
  }
  return 0;
}

}  // namespace

int OpenOutputFile(const std::string& name, bool append, mode_t mode_limit) {
  const mode_t mode = kOutputFileMode & mode_limit;
  // No O_TRUNC: whatever the name turns out to be, nothing is changed yet.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;

  struct stat st {};
  if (::fstat(fd, &st) != 0) return CloseWith(fd, errno);
  // Another link would let the same bytes be read, or destroyed, under a
  // name that was never given here.
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return CloseWith(fd, EACCES);
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return CloseWith(fd, EACCES);
  if (const int err = LockForWriting(fd); err != 0) return CloseWith(fd, err);
  const mode_t permissions = st.st_mode & 07777;
  if ((permissions & ~mode) != 0 && ::fchmod(fd, permissions & mode) != 0) return CloseWith(fd, errno);
  if (!append && ::ftruncate(fd, 0) != 0) return CloseWith(fd, errno);
  return fd;
}

}  // namespace corvane
