// The file seam: the runtime's only door to the files of its tables and to
// the files it writes beside them (the copy file of console output, which
// the error log is).
//
// Env opens files and changes directories; File reads, writes, syncs and
// locks one open file. Every call returns 0 or the errno of the failure (a
// failure the system reports with a code of its own that no errno stands
// for travels as an encoded system code, below), so a test can stand in its
// own Env to report "already locked", ENOSPC, EIO or short writes at any
// chosen call, and see the failure arrive at the error block as a program
// would. The POSIX implementation is a thin layer over
// open/pread/pwrite/fdatasync/fcntl(F_OFD_SETLK)/close/unlink/rename, the
// Windows one over CreateFileW/ReadFile/WriteFile/FlushFileBuffers/
// MoveFileExW/DeleteFileW: neither waits for a lock held by another program
// nor retries a failed sync.
#ifndef CORVANE_ENV_H_
#define CORVANE_ENV_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvane/export.h"

namespace corvane {

// A system code (a Windows error code) that no errno stands for, carried
// where an errno would be: the flag with the code in the bits below it. No
// errno is that large, so the two never meet.
inline constexpr int kSystemCodeFlag = 0x20000000;
constexpr int EncodeSystemCode(uint32_t code) { return kSystemCodeFlag | static_cast<int>(code & 0x1FFFFFFF); }
constexpr bool IsSystemCode(int err) { return (err & kSystemCodeFlag) != 0; }
constexpr int SystemCodeOf(int err) { return err & ~kSystemCodeFlag; }

// Whether `c` separates the names of a path on this system: '/', and on
// Windows '\\' as well.
CORVANE_EXPORT bool IsPathSeparator(char c);

// What fstat (statx where the system has it) tells about an open file; on
// Windows, what GetFileInformationByHandle tells.
struct FileStatus {
  uint64_t size = 0;
  bool regular = false;
  // Permission bits (07777). Windows has the read-only attribute alone:
  // 0444 with it, 0666 without; access is the file's ACL.
  uint32_t mode = 0;
  uint32_t uid = 0;  // 0 on Windows, where the owner is the ACL's
  uint32_t gid = 0;
  uint64_t links = 0;  // hard links: names that reach the same bytes
  // The file's identity within its file system: on Windows the 64-bit file
  // index stands in the inode's place and the creation time in the birth
  // time's. The device number (Windows: the volume serial) is not part of
  // it: btrfs and NFS may give the same file another one after a reboot.
  uint64_t device = 0;
  uint64_t inode = 0;
  // A file index and an inode number never name the same file, not even
  // where wine shows a Linux file's inode number as its file index: a
  // journal records which of the two it holds.
  bool inode_is_file_index = false;
  bool has_birth_time = false;  // only some file systems record it
  int64_t birth_seconds = 0;
  uint32_t birth_nanoseconds = 0;
  // The inode's generation (ext2/3/4, btrfs, xfs): a number the file system
  // draws anew each time it gives an inode number to a new file, so that a
  // file made after another was removed differs even where no birth time is
  // recorded. Only an open regular file reports it; Windows has none.
  bool has_generation = false;
  uint32_t generation = 0;
};

class CORVANE_EXPORT File {
 public:
  enum class LockKind { kShared, kExclusive };

  virtual ~File() = default;  // closes the file if Close() was not called, ignoring errors

  virtual int Stat(FileStatus* status) = 0;
  // A whole-file lock owned by this open file description; fails at once on
  // conflict. On Windows the share mode of the open is the lock.
  virtual int Lock(LockKind kind) = 0;
  // One read or write at `offset`; may move fewer bytes than asked (0 read = end of file).
  virtual int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) = 0;
  virtual int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) = 0;
  // Sets the file's length (ftruncate). Only the journal is ever resized.
  virtual int SetSize(uint64_t size) = 0;
  // Makes written data durable (fdatasync; FlushFileBuffers).
  virtual int Sync() = 0;
  // fchown and fchmod; a uid or gid of -1 is left as it is.
  virtual int ChangeOwner(int64_t uid, int64_t gid) = 0;
  virtual int ChangeMode(uint32_t mode) = 0;
  // A second descriptor of the same open file: the lock lasts while either
  // is open.
  virtual int Duplicate(std::unique_ptr<File>* out) = 0;
  // Closes once; the lock goes with it. Never retried after a failure: the
  // descriptor is released either way.
  virtual int Close() = 0;
  // Starts writing the range's changed pages to the device without waiting
  // for them: nothing is promised durable, a later Sync() only has less
  // left to do, and reports a failure of that writing as its own.
  virtual void StartWriteBack(uint64_t offset, size_t size) {
    static_cast<void>(offset);
    static_cast<void>(size);
  }
};

class CORVANE_EXPORT Env {
 public:
  enum class OpenMode {
    kReadOnly,
    kReadWrite,
    kReadOnlyNoLink,  // read-only; fails with ELOOP when the name is a symbolic link
                      // (on Windows, any reparse point)
    kCreateNew,       // read-write, owner-only; fails with EEXIST if the name exists,
                      // a symbolic link included
  };
  // On Windows a read-write open shares the file with no one, so that any
  // other program gets the sharing violation; a read-only one shares it
  // with readers alone. A sharing violation is retried for a moment (a
  // virus scanner or an indexer holds the file that long) before it counts:
  // then the open fails with EAGAIN, as a lock held by another does here.

  virtual ~Env() = default;

  // The process-wide implementation of the system built for.
  static Env* Default();

  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
  // Write-only, for an output file that may exist: created with
  // `create_mode` less the umask when missing, nothing emptied; fails with
  // ELOOP when the name is a symbolic link, ENXIO for a FIFO without a
  // reader (the open never waits). On Windows it shares the file with
  // readers alone, and a new file gets the ACL its directory hands down in
  // place of `create_mode`.
  virtual int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<File>* out) = 0;
  // What lstat tells about a name: a symbolic link is not followed.
  virtual int StatName(const std::string& path, FileStatus* status) = 0;
  // The names in directory `dir`, "." and ".." left out, in no order. An
  // Env that models no directories of its own lists the system's.
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>* names);
  virtual int Remove(const std::string& path) = 0;
  // Gives `from` the name `to`; fails with EEXIST rather than replace a file.
  virtual int RenameNew(const std::string& from, const std::string& to) = 0;
  // The path with every symbolic link resolved (realpath).
  virtual int RealPath(const std::string& path, std::string* out) = 0;
  // The effective user id of the running process; 0 on Windows, where
  // FileStatus::uid is 0 too.
  virtual uint32_t UserId() = 0;
  // Makes the creation or removal of entries in `dir` durable.
  virtual int SyncDir(const std::string& dir) = 0;
};

// The Env through which work areas open their tables, and console output
// its copy file, from now on; nullptr puts the system's implementation back. A
// file already open keeps its Env.
// REQUIRES: env outlives every file opened through it.
CORVANE_EXPORT void UseEnv(Env* env);
// The Env in use: Env::Default() unless UseEnv() put another in place.
CORVANE_EXPORT Env* CurrentEnv();

}  // namespace corvane

#endif  // CORVANE_ENV_H_
