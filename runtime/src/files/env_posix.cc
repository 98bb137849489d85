// The POSIX half of the file seam.
#include "corvane/env.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace corvane {
namespace {

int RetryOnEintr(auto call) {
  for (;;) {
    if (call() == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// statx of `path` under `dir` with `flags`, into `status`: 0 or the errno.
int StatAt(int dir, const char* path, int flags, FileStatus* status) {
  struct statx st {};
  if (::statx(dir, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return errno;
  status->size = st.stx_size;
  status->regular = S_ISREG(st.stx_mode);
  status->mode = st.stx_mode & 07777;
  status->uid = st.stx_uid;
  status->gid = st.stx_gid;
  status->links = st.stx_nlink;
  status->device = uint64_t{st.stx_dev_major} << 32 | st.stx_dev_minor;
  status->inode = st.stx_ino;
  status->has_birth_time = (st.stx_mask & STATX_BTIME) != 0;
  status->birth_seconds = status->has_birth_time ? st.stx_btime.tv_sec : 0;
  status->birth_nanoseconds = status->has_birth_time ? st.stx_btime.tv_nsec : 0;
  return 0;
}

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Stat(FileStatus* status) override {
    if (int err = StatAt(fd_, "", AT_EMPTY_PATH, status)) return err;
    // Asked of regular files alone: on a device the same number is the
    // driver's own request.
    int generation = 0;
    status->has_generation = status->regular && ::ioctl(fd_, FS_IOC_GETVERSION, &generation) == 0;
    status->generation = status->has_generation ? static_cast<uint32_t>(generation) : 0;
    return 0;
  }

  int Lock(LockKind kind) override {
    struct flock lock {};
    lock.l_type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however it grows
    return RetryOnEintr([&] { return ::fcntl(fd_, F_OFD_SETLK, &lock); });
  }

  int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) override {
    for (;;) {
      ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (n >= 0) {
        *done = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }

  int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) override {
    for (;;) {
      ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
      if (n >= 0) {
        *done = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }

  int SetSize(uint64_t size) override {
    return RetryOnEintr([&] { return ::ftruncate(fd_, static_cast<off_t>(size)); });
  }

  int ChangeOwner(int64_t uid, int64_t gid) override {
    return ::fchown(fd_, static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0 ? 0 : errno;
  }

  int ChangeMode(uint32_t mode) override { return ::fchmod(fd_, static_cast<mode_t>(mode)) == 0 ? 0 : errno; }

  int Sync() override {
    // No retry loop: after a failed write-back the kernel may already have
    // marked the pages clean, so a second success would prove nothing.
    return ::fdatasync(fd_) == 0 ? 0 : errno;
  }

  void StartWriteBack(uint64_t offset, size_t size) override {
    // Advice only: what fails here fails again, and is reported, at the sync.
    static_cast<void>(
        ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE));
  }

  int Duplicate(std::unique_ptr<File>* out) override {
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return errno;
    *out = std::make_unique<PosixFile>(fd);
    return 0;
  }

  int Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;  // never retried: the fd is gone either way
  }

 private:
  int fd_;
};

// open(2) with `flags` and `create_mode`, retried on EINTR: 0 or the errno.
int OpenFile(const std::string& path, int flags, mode_t create_mode, std::unique_ptr<File>* out) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, create_mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  try {
    *out = std::make_unique<PosixFile>(fd);
  } catch (const std::bad_alloc&) {
    // Out of memory: as if the open had not been, a file it made included.
    ::close(fd);
    if ((flags & O_EXCL) != 0) ::unlink(path.c_str());
    throw;
  }
  return 0;
}

class PosixEnv final : public Env {
 public:
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    // O_NONBLOCK keeps a FIFO planted under the table's name from hanging the open.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
      case OpenMode::kReadOnly:
        flags |= O_RDONLY;
        break;
      case OpenMode::kReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::kReadOnlyNoLink:
        flags |= O_RDONLY | O_NOFOLLOW;
        break;
      case OpenMode::kCreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    }
    // Owner-only: whoever creates a file here widens its access afterwards.
    return OpenFile(path, flags, 0600, out);
  }

  int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<File>* out) override {
    return OpenFile(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(create_mode),
                    out);
  }

  int StatName(const std::string& path, FileStatus* status) override {
    return StatAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, status);
  }

  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int RenameNew(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: the caller holds the table's lock, so
    // only someone ignoring it could slip a file in between.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int RealPath(const std::string& path, std::string* out) override {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return errno;
    *out = resolved;
    return 0;
  }

  uint32_t UserId() override { return ::geteuid(); }

  int SyncDir(const std::string& dir) override {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
  }
};

}  // namespace

bool IsPathSeparator(char c) { return c == '/'; }

int Env::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return errno;
  names->clear();
  int err = 0;
  for (;;) {
    errno = 0;  // readdir tells its end from a failure only by errno
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      err = errno;
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  ::closedir(stream);
  return err;
}

Env* Env::Default() {
  static PosixEnv env;
  return &env;
}

}  // namespace corvane
