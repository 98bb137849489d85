// Every write, sync, create and remove of a transaction, failed in turn:
// the error comes back with its errno, and afterwards the table holds either
// all of the old bytes or all of the new ones. A failure offered for a retry
// is mended by the retry; any other leaves nothing for a retry to do.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "case_name.h"
#include "clean_table.h"
#include "dbf/table.h"
#include "fault_env.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using test_support::FaultEnv;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using Code = Status::Code;

constexpr uint32_t kRecords = 24;
constexpr size_t kWindowBytes = 5 * testing::kCleanRecordLength;

struct FaultMode {
  const char* name;
  int error;
  bool persistent;  // the process "dies": nothing after the fault reaches the disk
};

class FaultSweepTest : public ::testing::TestWithParam<FaultMode> {
 protected:
  Status RunJob(FaultEnv* env, std::unique_ptr<Table>* table) {
    Table::Options options;
    options.env = env;
    options.window_bytes = kWindowBytes;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, table);
    return status.ok() ? testing::RunAgingJob(**table) : status;
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
};

TEST_P(FaultSweepTest, EveryFailedCallIsReportedAndLeavesOldOrNewTable) {
  const std::string old_table = testing::CleanTableWith(kRecords);
  WriteFile(path_, old_table);
  FaultEnv clean_env({});
  std::unique_ptr<Table> table;
  ASSERT_TRUE(RunJob(&clean_env, &table).ok());
  table.reset();
  const std::string new_table = ReadFile(path_);
  ASSERT_NE(new_table, old_table);
  ASSERT_GT(clean_env.calls(), 4);

  for (int at = 1; at <= clean_env.calls(); ++at) {
    SCOPED_TRACE("failing mutating call " + std::to_string(at));
    WriteFile(path_, old_table);
    FaultEnv env({.fail_at = at, .error = GetParam().error, .persistent = GetParam().persistent});
    Status status = RunJob(&env, &table);
    ASSERT_TRUE(env.fired());
    EXPECT_TRUE(status.code == Code::kWriteFailed || status.code == Code::kCommitFailed) << status.message;
    EXPECT_EQ(status.sys_errno, GetParam().error);
    EXPECT_NE(status.message.find(path_), std::string::npos) << status.message;
    EXPECT_NE(status.message.find(std::strerror(GetParam().error)), std::string::npos);

    Status rollback = table->Rollback();
    if (!GetParam().persistent) {
      EXPECT_TRUE(rollback.ok()) << rollback.message;
    }
    table.reset();

    std::unique_ptr<Table> reopened;  // with the real file layer: recovery if needed
    Status reopen = Table::Open(path_, Table::Access::kExclusive, &reopened);
    ASSERT_TRUE(reopen.ok()) << reopen.message;
    reopened.reset();
    std::string after = ReadFile(path_);
    EXPECT_TRUE(after == old_table || after == new_table) << "a mix of old and new bytes";
    EXPECT_FALSE(Exists(path_ + "-journal"));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultSweepTest,
                         ::testing::Values(FaultMode{"DiskFullOnce", ENOSPC, false},
                                           FaultMode{"IoErrorOnce", EIO, false}, FaultMode{"DeadFromThere", EIO, true}),
                         CaseName());

// The walk of the job, step by step: a window's spill is written on the
// table's writer thread while the walk goes on, and a call of it that fails
// is the error of the next step that leaves a window, or of the commit, as
// that call's own error. A retry of that step redoes the failed call and
// the job finishes as if nothing had failed; a failure no retry mends is
// answered the same until a rollback puts the old table back.
class SpillRetryTest : public FaultSweepTest {};

TEST_P(SpillRetryTest, AFailedSpillIsTheErrorOfTheNextStepThatLeavesAWindowAndItsRetryRedoesIt) {
  const std::string old_table = testing::CleanTableWith(kRecords);
  constexpr uint32_t kWindowRecords = kWindowBytes / testing::kCleanRecordLength;
  // The job zeroing CURRENT; each step that fails is retried at once, and
  // a failure no retry mends ends in a rollback. True when it committed.
  auto walk = [&](FaultEnv& env) {
    WriteFile(path_, old_table);
    Table::Options options;
    options.env = &env;
    options.window_bytes = kWindowBytes;
    std::unique_ptr<Table> table;
    EXPECT_TRUE(Table::Open(path_, Table::Access::kExclusive, options, &table).ok());
    auto step = [&](const std::function<Status()>& call, bool leaves_a_window) {
      const Status status = call();
      if (status.ok()) return true;
      EXPECT_TRUE(leaves_a_window) << status.message;
      EXPECT_NE(status.message.find(std::strerror(GetParam().error)), std::string::npos) << status.message;
      const int calls = env.calls();
      const Status again = call();
      if (status.retryable) {
        EXPECT_TRUE(again.ok()) << again.message;
        return true;
      }
      EXPECT_EQ(again.message, status.message);
      EXPECT_EQ(env.calls(), calls) << "nothing may be tried again after " << status.message;
      EXPECT_TRUE(table->Rollback().ok());
      return false;
    };
    bool going = true;
    for (uint32_t n = 1; going && n <= kRecords; ++n) {
      going = step([&] { return table->GoTo(n); }, n > 1 && (n - 1) % kWindowRecords == 0);
      if (going && !table->IsDeleted()) {
        EXPECT_TRUE(table->PutNumber(2, 0).ok());
      }
    }
    if (going) going = step([&] { return table->Commit(); }, true);
    EXPECT_TRUE(table->Close().ok());
    return going;
  };
  FaultEnv clean_env({});
  ASSERT_TRUE(walk(clean_env));
  const std::string new_table = ReadFile(path_);

  for (int at = 1; at <= clean_env.calls(); ++at) {
    SCOPED_TRACE("failing mutating call " + std::to_string(at));
    FaultEnv env({.fail_at = at, .error = GetParam().error});
    const bool committed = walk(env);
    EXPECT_TRUE(env.fired());
    EXPECT_EQ(ReadFile(path_), committed ? new_table : old_table);
    EXPECT_FALSE(Exists(path_ + "-journal"));
  }
}

// A dead process retries nothing: only the failures of a living one.
INSTANTIATE_TEST_SUITE_P(Modes, SpillRetryTest,
                         ::testing::Values(FaultMode{"DiskFullOnce", ENOSPC, false},
                                           FaultMode{"IoErrorOnce", EIO, false}),
                         CaseName());

// One commit of changes held in memory, with call `at` failing once.
class CommitRetryTest : public ::testing::Test {
 protected:
  Status Commit(FaultEnv* env) {
    Table::Options options;
    options.env = env;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, &table_);
    if (!status.ok()) return status;
    for (uint32_t n = 1; n <= kRecords; ++n) {
      EXPECT_TRUE(table_->GoTo(n).ok());
      if (!table_->IsDeleted()) {
        EXPECT_TRUE(table_->PutNumber(2, 0).ok());
      }
    }
    return table_->Commit();
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::unique_ptr<Table> table_;
};

TEST_F(CommitRetryTest, ARetryRedoesTheFailedStepOrIsNotOffered) {
  const std::string old_table = testing::CleanTableWith(kRecords);
  WriteFile(path_, old_table);
  FaultEnv clean_env({});
  ASSERT_TRUE(Commit(&clean_env).ok());
  table_.reset();
  const std::string new_table = ReadFile(path_);

  int retryable = 0;
  for (int at = 1; at <= clean_env.calls(); ++at) {
    SCOPED_TRACE("failing mutating call " + std::to_string(at));
    WriteFile(path_, old_table);
    FaultEnv env({.fail_at = at, .error = EIO});
    Status status = Commit(&env);
    ASSERT_FALSE(status.ok());
    const int calls = env.calls();
    Status again = table_->Commit();
    if (status.retryable) {
      ++retryable;
      EXPECT_TRUE(again.ok()) << again.message;
      EXPECT_GT(env.calls(), calls) << "a retry that touches nothing proves nothing";
      ASSERT_TRUE(table_->Close().ok());
      EXPECT_EQ(ReadFile(path_), new_table);
    } else {
      EXPECT_EQ(again.message, status.message);
      EXPECT_FALSE(again.retryable);
      EXPECT_EQ(env.calls(), calls) << "nothing may be tried again after " << status.message;
      EXPECT_TRUE(table_->Rollback().ok());
      ASSERT_TRUE(table_->Close().ok());
      EXPECT_EQ(ReadFile(path_), old_table);
    }
    table_.reset();
    EXPECT_FALSE(Exists(path_ + "-journal"));
  }
  EXPECT_GT(retryable, 0);
}

TEST_F(CommitRetryTest, AFailedTableSyncIsNeverRetriedAndAFailedDirectorySyncIs) {
  WriteFile(path_, testing::CleanTableWith(kRecords));
  FaultEnv clean_env({});
  ASSERT_TRUE(Commit(&clean_env).ok());
  table_.reset();
  const int calls = clean_env.calls();  // ... sync the table, remove the journal, sync the directory

  WriteFile(path_, testing::CleanTableWith(kRecords));
  FaultEnv table_sync({.fail_at = calls - 2, .error = EIO});
  Status status = Commit(&table_sync);
  EXPECT_EQ(status.code, Code::kCommitFailed);
  EXPECT_EQ(status.message, "cannot make the changes to " + path_ + " durable; roll back: Input/output error");
  EXPECT_FALSE(status.retryable);
  EXPECT_EQ(table_->PutNumber(2, 0).code, Code::kCommitFailed) << "not even a zero is written after it";
  EXPECT_EQ(*table_->writable_record(), nullptr);
  table_.reset();

  WriteFile(path_, testing::CleanTableWith(kRecords));
  FaultEnv directory_sync({.fail_at = calls, .error = EIO});
  status = Commit(&directory_sync);
  EXPECT_EQ(status.code, Code::kCommitFailed);
  EXPECT_EQ(status.message, "cannot make the removal of the journal " + path_ + "-journal durable: Input/output error");
  EXPECT_TRUE(status.retryable);
  EXPECT_TRUE(table_->Commit().ok());
  EXPECT_EQ(directory_sync.calls(), calls + 1) << "the retry syncs the directory once more";
}

TEST(FaultEnvTest, AFailedCloseLeavesATableThatNothingCanTouch) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  WriteFile(path, testing::CleanTable());
  FaultEnv env({.error = EIO, .failing_close = true});
  Table::Options options;
  options.env = &env;
  std::unique_ptr<Table> table;
  ASSERT_TRUE(Table::Open(path, Table::Access::kExclusive, options, &table).ok());
  ASSERT_TRUE(table->PutNumber(2, 0).ok());

  Status status = table->Close();
  EXPECT_EQ(status.code, Code::kCloseFailed);
  EXPECT_EQ(status.message, "cannot close " + path + ": Input/output error");
  EXPECT_FALSE(status.retryable) << "the descriptor is gone whatever close() said";
  const std::string committed = ReadFile(path);
  EXPECT_NE(committed, testing::CleanTable());
  const int calls = env.calls();
  EXPECT_TRUE(table->Commit().ok());
  EXPECT_TRUE(table->Rollback().ok());
  EXPECT_EQ(table->GoTo(1).code, Code::kReadFailed);
  EXPECT_TRUE(table->Close().ok());
  EXPECT_EQ(env.calls(), calls);
  table.reset();
  EXPECT_EQ(ReadFile(path), committed);
}

// A playback that fails leaves the table half restored: every later write
// and commit answers with that failure and touches nothing, until a
// rollback that succeeds puts the old table back.
TEST(FaultEnvTest, AFailedPlaybackIsTheAnswerOfEveryLaterWriteAndCommit) {
  ScratchDir dir;
  const std::string path = dir.File("T.DBF");
  const std::string old_table = testing::CleanTableWith(kRecords);
  WriteFile(path, old_table);
  FaultEnv env({});
  Table::Options options;
  options.env = &env;
  options.window_bytes = kWindowBytes;
  std::unique_ptr<Table> table;
  ASSERT_TRUE(Table::Open(path, Table::Access::kExclusive, options, &table).ok());
  ASSERT_TRUE(testing::ZeroCurrentUncommitted(*table).ok());
  ASSERT_TRUE(Exists(path + "-journal")) << "nothing was spilled to play back";

  env.ChangePlan([](FaultEnv::Plan& plan) { plan.failing_writes = true; });
  const Status playback = table->Rollback();
  ASSERT_EQ(playback.code, Code::kWriteFailed) << playback.message;
  EXPECT_TRUE(playback.retryable) << "a second rollback plays the journal back again";
  env.ChangePlan([](FaultEnv::Plan& plan) { plan.failing_writes = false; });
  const int calls = env.calls();
  for (const Status& refused : {table->PutNumber(2, 5), table->Commit(), table->Close()}) {
    EXPECT_EQ(refused.message, playback.message);
    EXPECT_FALSE(refused.retryable);
  }
  EXPECT_EQ(env.calls(), calls) << "nothing may be written over a half-restored table";
  EXPECT_TRUE(Exists(path + "-journal"));

  ASSERT_TRUE(table->Rollback().ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path), old_table);
  EXPECT_FALSE(Exists(path + "-journal"));
}

TEST(FaultEnvTest, ShortWritesAreContinuedToTheSameResult) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  std::string reference = dir.File("R.DBF");
  WriteFile(path, testing::CleanTableWith(kRecords));
  WriteFile(reference, testing::CleanTableWith(kRecords));

  FaultEnv env({.short_writes = true});
  Table::Options options;
  options.env = &env;
  options.window_bytes = kWindowBytes;
  for (const std::string& p : {path, reference}) {
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::Open(p, Table::Access::kExclusive, p == path ? options : Table::Options{}, &table).ok());
    ASSERT_TRUE(testing::RunAgingJob(*table).ok());
    ASSERT_TRUE(table->Close().ok());
  }
  EXPECT_EQ(ReadFile(path), ReadFile(reference));
}

TEST(FaultEnvTest, ReadErrorIsReadFailedWithItsErrnoAndNoWrite) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  WriteFile(path, testing::CleanTable());
  FaultEnv env({.error = EIO, .failing_reads = true});
  Table::Options options;
  options.env = &env;
  std::unique_ptr<Table> table;
  Status status = Table::Open(path, Table::Access::kExclusive, options, &table);
  EXPECT_EQ(status.code, Code::kReadFailed);
  EXPECT_EQ(status.sys_errno, EIO);
  EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
  EXPECT_EQ(env.calls(), 0) << "nothing may be written to a table that failed to open";
}

// The system's Env, but every open of a file is refused as held by
// another, as Windows refuses a file another program holds sharing nothing.
class HeldEverywhereEnv final : public Env {
 public:
  int Open(const std::string&, OpenMode, std::unique_ptr<File>*) override { return EAGAIN; }
  int OpenOutput(const std::string&, uint32_t, std::unique_ptr<File>*) override { return EAGAIN; }
  int StatName(const std::string& path, FileStatus* status) override { return system_->StatName(path, status); }
  int Remove(const std::string& path) override { return system_->Remove(path); }
  int RenameNew(const std::string& from, const std::string& to) override { return system_->RenameNew(from, to); }
  int RealPath(const std::string& path, std::string* out) override { return system_->RealPath(path, out); }
  uint32_t UserId() override { return system_->UserId(); }
  int SyncDir(const std::string& dir) override { return system_->SyncDir(dir); }

 private:
  Env* system_ = Env::Default();
};

// A lock held by another, and an open refused as held by another (Windows,
// where the share mode is the lock): both are kLocked with the errno.
TEST(FaultEnvTest, LockConflictIsLockedWithItsErrno) {
  FaultEnv lock_conflict({.lock_error = EAGAIN});
  HeldEverywhereEnv held_at_open;
  for (Env* env : {static_cast<Env*>(&lock_conflict), static_cast<Env*>(&held_at_open)}) {
    ScratchDir dir;
    std::string path = dir.File("T.DBF");
    WriteFile(path, testing::CleanTable());
    Table::Options options;
    options.env = env;
    std::unique_ptr<Table> table;
    Status status = Table::Open(path, Table::Access::kExclusive, options, &table);
    EXPECT_EQ(status.code, Code::kLocked);
    EXPECT_EQ(status.sys_errno, EAGAIN);
    EXPECT_NE(status.message.find("in use by another process"), std::string::npos) << status.message;
    EXPECT_EQ(ReadFile(path), testing::CleanTable());
  }
}

}  // namespace
}  // namespace corvane::dbf
