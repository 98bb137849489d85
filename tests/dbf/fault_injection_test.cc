// Every write, sync, create and remove of a transaction, failed in turn:
// the error comes back with its errno, and afterwards the table holds either
// all of the old bytes or all of the new ones.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "dbf/table.h"
#include "fault_env.h"
#include "test_support.h"

namespace corvane::dbf {
namespace {

using testing::FaultEnv;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Code = Status::Code;

constexpr uint32_t kRecords = 24;
constexpr size_t kWindowBytes = 5 * testing::kCleanRecordLength;

struct FaultMode {
  const char* name;
  int error;
  bool persistent;  // the process "dies": nothing after the fault reaches the disk
};

void PrintTo(const FaultMode& c, std::ostream* os) { *os << c.name; }

class FaultSweepTest : public ::testing::TestWithParam<FaultMode> {
 protected:
  Status RunJob(FaultEnv* env, std::unique_ptr<Table>* table) {
    Table::Options options;
    options.env = env;
    options.window_bytes = kWindowBytes;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, table);
    return status.ok() ? testing::RunAgingJob(**table) : status;
  }

  TempDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
};

TEST_P(FaultSweepTest, EveryFailedCallIsReportedAndLeavesOldOrNewTable) {
  const std::string old_table = testing::CleanTableWith(kRecords);
  WriteBytes(path_, old_table);
  FaultEnv clean_env({});
  std::unique_ptr<Table> table;
  ASSERT_TRUE(RunJob(&clean_env, &table).ok());
  table.reset();
  const std::string new_table = ReadBytes(path_);
  ASSERT_NE(new_table, old_table);
  ASSERT_GT(clean_env.calls(), 4);

  for (int at = 1; at <= clean_env.calls(); ++at) {
    SCOPED_TRACE("failing mutating call " + std::to_string(at));
    WriteBytes(path_, old_table);
    FaultEnv env({.fail_at = at, .error = GetParam().error, .persistent = GetParam().persistent});
    Status status = RunJob(&env, &table);
    ASSERT_TRUE(env.fired());
    EXPECT_TRUE(status.code == Code::kWriteFailed || status.code == Code::kCommitFailed)
        << status.message;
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
    std::string after = ReadBytes(path_);
    EXPECT_TRUE(after == old_table || after == new_table) << "a mix of old and new bytes";
    EXPECT_FALSE(testing::Exists(path_ + "-journal"));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultSweepTest,
                         ::testing::Values(FaultMode{"DiskFullOnce", ENOSPC, false},
                                           FaultMode{"IoErrorOnce", EIO, false},
                                           FaultMode{"DeadFromThere", EIO, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FaultEnvTest, ShortWritesAreContinuedToTheSameResult) {
  TempDir dir;
  std::string path = dir.File("T.DBF");
  std::string reference = dir.File("R.DBF");
  WriteBytes(path, testing::CleanTableWith(kRecords));
  WriteBytes(reference, testing::CleanTableWith(kRecords));

  FaultEnv env({.short_writes = true});
  Table::Options options;
  options.env = &env;
  options.window_bytes = kWindowBytes;
  for (const std::string& p : {path, reference}) {
    std::unique_ptr<Table> table;
    ASSERT_TRUE(
        Table::Open(p, Table::Access::kExclusive, p == path ? options : Table::Options{}, &table)
            .ok());
    ASSERT_TRUE(testing::RunAgingJob(*table).ok());
    ASSERT_TRUE(table->Close().ok());
  }
  EXPECT_EQ(ReadBytes(path), ReadBytes(reference));
}

TEST(FaultEnvTest, ReadErrorIsReadFailedWithItsErrnoAndNoWrite) {
  TempDir dir;
  std::string path = dir.File("T.DBF");
  WriteBytes(path, testing::CleanTable());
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

TEST(FaultEnvTest, LockConflictIsLockedWithItsErrno) {
  TempDir dir;
  std::string path = dir.File("T.DBF");
  WriteBytes(path, testing::CleanTable());
  FaultEnv env({.locked = true});
  Table::Options options;
  options.env = &env;
  std::unique_ptr<Table> table;
  Status status = Table::Open(path, Table::Access::kExclusive, options, &table);
  EXPECT_EQ(status.code, Code::kLocked);
  EXPECT_EQ(status.sys_errno, EAGAIN);
  EXPECT_EQ(ReadBytes(path), testing::CleanTable());
}

}  // namespace
}  // namespace corvane::dbf
