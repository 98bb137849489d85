// The fault-injecting Env: a thin layer over the POSIX one.
#include "fault_env.h"

namespace test_support {
namespace {

using corvane::Env;
using corvane::File;
using corvane::FileStatus;

// Wraps the files and directory calls of the default Env and decides before most of them whether
// to forward the call or return an error from the plan. A FaultFile owns the real file and points
// back to its FaultEnv, which must outlive it. All wrapped files draw on one plan and one call
// counter, so a failure number counts across files and directories together. The mutex guards each
// access to the plan and the counters, not a whole file operation.
class FaultFile final : public File {
 public:
  FaultFile(FaultEnv* env, std::unique_ptr<File> file) : env_(env), file_(std::move(file)) {}

  int Stat(FileStatus* status) override {
    int err = file_->Stat(status);
    status->device += env_->plan().device_shift;
    status->size += env_->plan().size_shift;
    return err;
  }
  int Lock(LockKind kind) override {
    return env_->plan().lock_error != 0 ? env_->plan().lock_error : file_->Lock(kind);
  }
  // Reads are not counted, so fail_at cannot hit them; only failing_reads does.
  int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) override {
    if (env_->plan().failing_reads) return env_->plan().error;
    return file_->ReadAt(offset, buffer, size, done);
  }
  int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) override {
    // This comes before the counter, so writes refused by failing_writes do not use up call
    // numbers.
    if (env_->plan().failing_writes) return env_->plan().error;
    if (int err = env_->NextMutation()) return err;
    // A request for 5 bytes moves 2. A single byte is left whole, because halving it would give a
    // write of nothing and a caller's retry loop would make no progress.
    if (env_->plan().short_writes && size > 1) size /= 2;
    // With the limit at 100, a write of 20 bytes at 90 is cut to 10, and the retry at 100 gets
    // ENOSPC. The test uses the size already halved by short_writes.
    if (const uint64_t full = env_->plan().disk_full_at; full != 0 && offset + size > full) {
      if (offset >= full) return ENOSPC;
      size = static_cast<size_t>(full - offset);
    }
    return file_->WriteAt(offset, bytes, size, done);
  }
  int SetSize(uint64_t size) override {
    if (int err = env_->NextMutation()) return err;
    return file_->SetSize(size);
  }
  int Sync() override {
    if (env_->plan().failing_syncs) return env_->plan().error;
    if (int err = env_->NextMutation()) return err;
    return file_->Sync();
  }
  int ChangeOwner(int64_t uid, int64_t gid) override {
    if (int err = env_->NextMutation()) return err;
    return file_->ChangeOwner(uid, gid);
  }
  int ChangeMode(uint32_t mode) override {
    if (int err = env_->NextMutation()) return err;
    return file_->ChangeMode(mode);
  }
  int Duplicate(std::unique_ptr<File>* out) override {
    std::unique_ptr<File> file;
    // The duplicate is wrapped as well, otherwise writes through it would escape the plan and the
    // count.
    if (int err = file_->Duplicate(&file)) return err;
    *out = std::make_unique<FaultFile>(env_, std::move(file));
    return 0;
  }
  int Close() override {
    // The real file is closed first, so a planned failure does not leak its descriptor.
    int err = file_->Close();
    return env_->plan().failing_close ? env_->plan().error : err;
  }

 private:
  FaultEnv* env_;
  std::unique_ptr<File> file_;
};

}  // namespace

int FaultEnv::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

bool FaultEnv::fired() const {
  const std::lock_guard lock(mutex_);
  return fired_;
}

FaultEnv::Plan FaultEnv::plan() const {
  // Returns a copy, so callers hold no reference into guarded state. Two calls in a row may see
  // different plans if ChangePlan runs between them.
  const std::lock_guard lock(mutex_);
  return plan_;
}

void FaultEnv::ChangePlan(const std::function<void(Plan&)>& change) {
  const std::lock_guard lock(mutex_);
  // The callback runs with the mutex held and must not call back into this FaultEnv, which would
  // lock it again.
  change(plan_);
}

int FaultEnv::NextMutation() {
  const std::lock_guard lock(mutex_);
  ++calls_;
  // With fail_at 3, the third call alone fails, or the third and all later ones when persistent is
  // set. A plan changed to a number already passed fires only if it is persistent.
  bool fail = plan_.fail_at != 0 && (calls_ == plan_.fail_at || (plan_.persistent && calls_ > plan_.fail_at));
  if (!fail) return 0;
  fired_ = true;
  return plan_.error;
}

int FaultEnv::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  if (!Planned(path)) return Env::Default()->Open(path, mode, out);
  // Only creating a file changes the directory; opening an existing one is not counted.
  if (mode == OpenMode::kCreateNew) {
    if (int err = NextMutation()) return err;
  }
  std::unique_ptr<File> file;
  if (int err = Env::Default()->Open(path, mode, &file)) return err;
  *out = std::make_unique<FaultFile>(this, std::move(file));
  return 0;
}

int FaultEnv::OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<File>* out) {
  if (!Planned(path)) return Env::Default()->OpenOutput(path, create_mode, out);
  if (int err = NextMutation()) return err;
  std::unique_ptr<File> file;
  if (int err = Env::Default()->OpenOutput(path, create_mode, &file)) return err;
  *out = std::make_unique<FaultFile>(this, std::move(file));
  return 0;
}

int FaultEnv::StatName(const std::string& path, FileStatus* status) {
  int err = Env::Default()->StatName(path, status);
  // Applied without regard to path_suffix, and to the device number alone: size_shift affects open
  // files only.
  status->device += plan().device_shift;
  return err;
}

int FaultEnv::Remove(const std::string& path) {
  // Removing, renaming and syncing a directory count for any path, since path_suffix is consulted
  // only when a file is opened.
  if (int err = NextMutation()) return err;
  return Env::Default()->Remove(path);
}

int FaultEnv::RenameNew(const std::string& from, const std::string& to) {
  if (int err = NextMutation()) return err;
  return Env::Default()->RenameNew(from, to);
}

int FaultEnv::RealPath(const std::string& path, std::string* out) { return Env::Default()->RealPath(path, out); }

uint32_t FaultEnv::UserId() { return Env::Default()->UserId(); }

int FaultEnv::SyncDir(const std::string& dir) {
  if (int err = NextMutation()) return err;
  return Env::Default()->SyncDir(dir);
}

}  // namespace test_support
