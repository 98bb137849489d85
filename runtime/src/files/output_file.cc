// The checked open of a file the runtime writes.
#include "files/output_file.h"

#include <cerrno>

namespace corvane {
namespace {

constexpr uint32_t kOwnerWrite = 0200;

// A write lock on the whole file, however it grows: 0, or the errno. A
// file system that has no such locks (EINVAL: a kernel without them) is
// no reason to refuse the file.
int LockForWriting(File& file) {
  const int err = file.Lock(File::LockKind::kExclusive);
  if (err == EAGAIN || err == EACCES) return EAGAIN;
  if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return 0;
  return err;
}

// The checks and changes that make an open `file` fit to be written; `end`
// is where writing starts. A file that was there before the open and gives
// its owner no write permission was made read-only on purpose; root, whom
// the bits do not stop, takes it no more than anyone else.
int Prepare(Env* env, File& file, bool existed, bool append, uint32_t mode, uint64_t* end) {
  FileStatus status;
  if (const int err = file.Stat(&status); err != 0) return err;
  if (existed && (status.mode & kOwnerWrite) == 0) return EACCES;
  // Another link would let the same bytes be read, or destroyed, under a
  // name that was never given here.
  if (!status.regular || status.links != 1) return EACCES;
  if (status.uid != env->UserId() && status.uid != 0) return EACCES;
  if (const int err = LockForWriting(file); err != 0) return err;
  if ((status.mode & ~mode) != 0) {
    if (const int err = file.ChangeMode(status.mode & mode); err != 0) return err;
  }
  *end = 0;
  if (!append) return file.SetSize(0);
  // Sized again under the lock: the last holder may have written since.
  if (const int err = file.Stat(&status); err != 0) return err;
  *end = status.size;
  return 0;
}

}  // namespace

int OpenOutputFile(Env* env, const std::string& name, bool append, uint32_t mode_limit, std::unique_ptr<File>* out,
                   uint64_t* end, bool* created) {
  const uint32_t mode = kOutputFileMode & mode_limit;
  // Nothing is emptied by the open: whatever the name turns out to be,
  // nothing is changed yet.
  FileStatus before;
  const bool existed = env->StatName(name, &before) == 0;
  if (existed && before.regular && (before.mode & kOwnerWrite) == 0) return EACCES;
  std::unique_ptr<File> file;
  if (const int err = env->OpenOutput(name, mode, &file); err != 0) return err;
  // A refused file is closed as `file` goes.
  if (const int err = Prepare(env, *file, existed, append, mode, end); err != 0) return err;
  *out = std::move(file);
  if (created != nullptr) *created = !existed;
  return 0;
}

}  // namespace corvane
