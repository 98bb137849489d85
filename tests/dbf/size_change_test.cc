// Another program that ignores the lock and changes the table's size while
// a job runs: the engine notices at the next window, writes nothing more,
// never changes the size itself, and a rollback restores what lies within
// the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "clean_table.h"
#include "dbf/table.h"
#include "fault_env.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using testing::RecordStart;
using Code = Status::Code;

constexpr uint32_t kRecords = 40;
constexpr size_t kWindowBytes = 4 * testing::kCleanRecordLength;  // ten windows

class SizeChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(path_, original_); }

  // Zeroes CURRENT in records 1-8 and goes to record 9 (the first two
  // windows are written), then lets `other` run as another process before
  // the fourth window is read.
  std::unique_ptr<Table> RunUntilOtherChangesTheFile(const std::vector<std::string>& other) {
    Table::Options options;
    options.window_bytes = kWindowBytes;
    std::unique_ptr<Table> table;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, &table);
    EXPECT_TRUE(status.ok()) << status.message;
    for (uint32_t n = 1; n <= 8; ++n) {
      EXPECT_TRUE(table->GoTo(n).ok());
      if (!table->IsDeleted()) {
        EXPECT_TRUE(table->PutNumber(2, 0).ok());
      }
    }
    EXPECT_TRUE(table->GoTo(9).ok());
    EXPECT_TRUE(Exists(path_ + "-journal"));
    ChildResult result = RunChild({.argv = other});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return table;
  }

  void ExpectChangedSize(const Status& status, Code code, size_t now) {
    EXPECT_EQ(status.code, code);
    EXPECT_EQ(status.sys_errno, 0) << "no errno stands behind a changed size";
    EXPECT_EQ(status.message, "The table file changed size while it was open: " + path_ + " had " +
                                  std::to_string(original_.size()) + " bytes and now has " + std::to_string(now) +
                                  " bytes");
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string original_ = testing::CleanTableWith(kRecords);
};

TEST_F(SizeChangeTest, TruncationIsReportedAndTheRestIsRolledBackWithoutExtendingTheFile) {
  const size_t cut = RecordStart(20);
  std::unique_ptr<Table> table = RunUntilOtherChangesTheFile({"/usr/bin/truncate", "-s", std::to_string(cut), path_});

  ExpectChangedSize(table->GoTo(13), Code::kReadFailed, cut);
  ExpectChangedSize(table->Commit(), Code::kWriteFailed, cut);
  ASSERT_EQ(ReadFile(path_).size(), cut);
  Status rollback = table->Rollback();
  EXPECT_TRUE(rollback.ok()) << rollback.message;
  EXPECT_EQ(ReadFile(path_), original_.substr(0, cut));
  EXPECT_FALSE(Exists(path_ + "-journal"));
}

TEST_F(SizeChangeTest, AppendIsReportedAndTheAppendedBytesAreKept) {
  std::unique_ptr<Table> table = RunUntilOtherChangesTheFile({"/bin/sh", "-c", "printf 'XYZ' >> \"$0\"", path_});

  ExpectChangedSize(table->GoTo(13), Code::kReadFailed, original_.size() + 3);
  ExpectChangedSize(table->Commit(), Code::kWriteFailed, original_.size() + 3);
  Status rollback = table->Rollback();
  EXPECT_TRUE(rollback.ok()) << rollback.message;
  EXPECT_EQ(ReadFile(path_), original_ + "XYZ");
}

// A file that ends sooner than its size says (the stale attributes of a
// file another program cut): a window that cannot be read whole is a read
// failure, never records made of what the buffer held before.
TEST_F(SizeChangeTest, AWindowReadShortIsAReadFailure) {
  FaultEnv env({});
  Table::Options options;
  options.env = &env;
  options.window_bytes = kWindowBytes;
  std::unique_ptr<Table> table;
  ASSERT_TRUE(Table::Open(path_, Table::Access::kReadOnly, options, &table).ok());
  const size_t cut = RecordStart(20) + 5;
  std::filesystem::resize_file(path_, cut);
  env.ChangePlan([&](FaultEnv::Plan& plan) { plan.size_shift = original_.size() - cut; });

  const Status status = table->GoTo(19);
  EXPECT_EQ(status.code, Code::kReadFailed);
  EXPECT_EQ(status.message, "cannot read records 19 to 22 of " + path_);
}

}  // namespace
}  // namespace corvane::dbf
