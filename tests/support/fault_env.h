// An Env for tests that fails, tears or refuses chosen calls.
//
// Every call that changes a file or a directory (a write, a resize, a sync,
// a change of owner or mode, creating, renaming or removing a file, an open
// of an output file, syncing a directory) is counted from 1. The plan makes
// call number `fail_at` return `error`; with `persistent`, that call and all
// later ones fail and nothing more reaches the disk, which is what a killed
// process leaves behind. `short_writes` makes every write move at most half
// its bytes; `lock_error` makes every lock request fail with it (EAGAIN:
// held elsewhere; ENOLCK: a file system without locks); `disk_full_at`
// lets no byte land at or past that offset (a write across it moves the
// bytes before it, one at it fails with ENOSPC);
// `failing_reads`, `failing_writes` and `failing_syncs` make every read,
// write or sync fail with `error`; `failing_close` makes every close release
// the file and then report `error`; `device_shift` adds to the device
// number every file reports, as a file system renumbered after a reboot
// would; `size_shift` adds to the size every open file reports, as stale
// attributes of a file that shrank would. With `path_suffix`, a file whose
// path does not end in it is opened past the plan: it neither fails nor
// counts. The plan can be changed between calls, so a table can be opened
// sound and fail later. The plan and the counts
// are kept under a lock: the engine's read-ahead thread reads them while
// the test changes them.
#ifndef CORVANE_TESTS_SUPPORT_FAULT_ENV_H_
#define CORVANE_TESTS_SUPPORT_FAULT_ENV_H_

#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "corvane/env.h"

namespace test_support {

class FaultEnv final : public corvane::Env {
 public:
  struct Plan {
    int fail_at = 0;  // 0: never
    int error = EIO;
    bool persistent = false;
    bool short_writes = false;
    int lock_error = 0;
    uint64_t disk_full_at = 0;   // 0: never
    bool failing_reads = false;  // every read fails with `error`
    bool failing_writes = false;
    bool failing_syncs = false;
    bool failing_close = false;
    uint64_t device_shift = 0;
    uint64_t size_shift = 0;
    std::string path_suffix = {};  // empty: every file
  };

  explicit FaultEnv(Plan plan) : plan_(std::move(plan)) {}

  int calls() const;
  bool fired() const;

  // 0 to let the next mutating call through, else the errno it must fail with.
  int NextMutation();
  // The plan as it stands now.
  Plan plan() const;
  void ChangePlan(const std::function<void(Plan&)>& change);

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<corvane::File>* out) override;
  int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<corvane::File>* out) override;
  int StatName(const std::string& path, corvane::FileStatus* status) override;
  int Remove(const std::string& path) override;
  int RenameNew(const std::string& from, const std::string& to) override;
  int RealPath(const std::string& path, std::string* out) override;
  uint32_t UserId() override;
  int SyncDir(const std::string& dir) override;

 private:
  // Whether the plan applies to the file at `path`.
  bool Planned(const std::string& path) const { return path.ends_with(plan().path_suffix); }

  mutable std::mutex mutex_;
  Plan plan_;
  int calls_ = 0;
  bool fired_ = false;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_FAULT_ENV_H_
