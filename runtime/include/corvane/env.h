// The file seam: the runtime's only door to the files of its tables.
//
// Env opens files and changes directories; File reads, writes, syncs and
// locks one open file. Every call returns 0 or the errno of the failure, so
// a test can stand in its own Env to report "already locked", ENOSPC, EIO or
// short writes at any chosen call, and see the failure arrive at the error
// block as a program would. The POSIX implementation is a thin layer over
// open/pread/pwrite/fdatasync/fcntl(F_OFD_SETLK)/close/unlink: it never
// waits for a lock and never retries a failed sync.
#ifndef CORVANE_ENV_H_
#define CORVANE_ENV_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "corvane/export.h"

namespace corvane {

class CORVANE_EXPORT File {
 public:
  enum class LockKind { kShared, kExclusive };

  virtual ~File() = default;  // closes the file if Close() was not called, ignoring errors

  // Size in bytes, and whether this is a regular file.
  virtual int Stat(uint64_t* size, bool* regular) = 0;
  // A whole-file lock owned by this open file description; fails at once on conflict.
  virtual int Lock(LockKind kind) = 0;
  // One read or write at `offset`; may move fewer bytes than asked (0 read = end of file).
  virtual int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) = 0;
  virtual int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) = 0;
  // Makes written data durable (fdatasync).
  virtual int Sync() = 0;
  // Closes once; the lock goes with it. Never retried after a failure.
  virtual int Close() = 0;
};

class CORVANE_EXPORT Env {
 public:
  enum class OpenMode {
    kReadOnly,
    kReadWrite,
    kCreateNew,  // read-write; fails with EEXIST if the file is there
  };

  virtual ~Env() = default;

  // The process-wide POSIX implementation.
  static Env* Default();

  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Makes the creation or removal of entries in `dir` durable.
  virtual int SyncDir(const std::string& dir) = 0;
};

// The Env through which work areas open their tables from now on; nullptr
// puts the POSIX implementation back. A table already open keeps its Env.
// REQUIRES: env outlives every table opened through it.
CORVANE_EXPORT void UseEnv(Env* env);
// The Env in use: Env::Default() unless UseEnv() put another in place.
CORVANE_EXPORT Env* CurrentEnv();

}  // namespace corvane

#endif  // CORVANE_ENV_H_
