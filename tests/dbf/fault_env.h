// An Env for tests that fails, tears or refuses chosen calls.
//
// Every call that changes a file or a directory (a write, a resize, a sync,
// a change of owner or mode, creating or removing a file, syncing a
// directory) is counted from 1. The plan makes
// call number `fail_at` return `error`; with `persistent`, that call and all
// later ones fail and nothing more reaches the disk, which is what a killed
// process leaves behind. `short_writes` makes every write move at most half
// its bytes; `locked` makes every lock request report a conflict;
// `failing_reads` makes every read fail with `error`; `failing_close` makes
// every close release the file and then report `error`.
#ifndef CORVANE_TESTS_DBF_FAULT_ENV_H_
#define CORVANE_TESTS_DBF_FAULT_ENV_H_

#include <cerrno>
#include <memory>
#include <string>

#include "dbf/file.h"

namespace corvane::dbf::testing {

class FaultEnv final : public Env {
 public:
  struct Plan {
    int fail_at = 0;  // 0: never
    int error = EIO;
    bool persistent = false;
    bool short_writes = false;
    bool locked = false;
    bool failing_reads = false;  // every read fails with `error`
    bool failing_close = false;
  };

  explicit FaultEnv(Plan plan) : plan_(plan) {}

  int calls() const { return calls_; }
  bool fired() const { return fired_; }

  // 0 to let the next mutating call through, else the errno it must fail with.
  int NextMutation();
  const Plan& plan() const { return plan_; }

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  int Remove(const std::string& path) override;
  int SyncDir(const std::string& dir) override;

 private:
  Plan plan_;
  int calls_ = 0;
  bool fired_ = false;
};

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_DBF_FAULT_ENV_H_
