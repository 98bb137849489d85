// Changes that leave memory before the commit: journaled, rolled back,
// recovered after a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "clean_table.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using Code = Status::Code;

// A table opened with a small window has to write changes to its file before the commit, and these
// tests check what becomes of them. The old bytes go to journal_; a finished job keeps the
// changes, while Rollback, destroying the table, or the next exclusive open after a crash puts
// original_ back. ChangeEverythingUncommitted sets up the half-written state and asserts it, so a
// test that uses it cannot pass with nothing spilled.
constexpr uint32_t kRecords = 40;
// Has to stay below the table's 40 records, or no change would leave memory before the commit.
constexpr size_t kWindowBytes = 4 * testing::kCleanRecordLength;  // ten windows

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = testing::CleanTableWith(kRecords);
    WriteFile(path_, original_);
  }

  // EXPECT_TRUE, since ASSERT_* cannot be used in a function that returns a value; a failed open
  // is reported here and the caller gets whatever pointer Open left.
  std::unique_ptr<Table> Open(const std::string& path) {
    Table::Options options;
    options.window_bytes = kWindowBytes;
    std::unique_ptr<Table> table;
    Status status = Table::Open(path, Table::Access::kExclusive, options, &table);
    EXPECT_TRUE(status.ok()) << status.message;
    return table;
  }

  // Zeroes CURRENT in every live record without committing; the window moves
  // nine times, so most changes are already in the file.
  void ChangeEverythingUncommitted(Table& table) {
    ASSERT_TRUE(testing::ZeroCurrentUncommitted(table).ok());
    ASSERT_NE(ReadFile(path_), original_) << "expected spilled changes in the file";
    ASSERT_TRUE(Exists(journal_));
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string journal_ = path_ + "-journal";
  std::string reference_ = dir_.File("REF.DBF");
  std::string original_;
};

TEST_F(JournalTest, SpilledChangesCommitToTheSameBytesAsInMemoryOnes) {
  WriteFile(reference_, original_);
  // Opened without options, so with the default window and not the four-record one; its file is
  // the yardstick for the spilled run.
  std::unique_ptr<Table> whole;
  ASSERT_TRUE(Table::Open(reference_, Table::Access::kExclusive, &whole).ok());
  ASSERT_TRUE(testing::RunAgingJob(*whole).ok());
  ASSERT_TRUE(whole->Close().ok());

  std::unique_ptr<Table> table = Open(path_);
  ASSERT_TRUE(testing::RunAgingJob(*table).ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), ReadFile(reference_));
  EXPECT_FALSE(Exists(journal_));
}

TEST_F(JournalTest, RollbackRestoresSpilledRecords) {
  std::unique_ptr<Table> table = Open(path_);
  ChangeEverythingUncommitted(*table);
  ASSERT_TRUE(table->Rollback().ok());
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
  EXPECT_EQ(table->RawField(2), "      2.25") << "the current record reads its old bytes";
  // Nothing may be left to commit: a change still held in memory after the rollback would reach
  // the file here and fail the last comparison.
  ASSERT_TRUE(table->Commit().ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(JournalTest, ClosingWithoutCommitDropsSpilledRecords) {
  std::unique_ptr<Table> table = Open(path_);
  ChangeEverythingUncommitted(*table);
  table.reset();
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
}

TEST_F(JournalTest, NextExclusiveOpenRollsBackWhatACrashLeft) {
  std::unique_ptr<Table> table = Open(path_);
  ChangeEverythingUncommitted(*table);
  // What a killed process leaves: the table with spilled bytes, the journal.
  const std::string half_written = ReadFile(path_);
  // Both files are read while the table is open, because destroying it restores the one and
  // removes the other.
  const std::string journal = ReadFile(journal_);
  table.reset();
  WriteFile(path_, half_written);  // the same file, as the crash left it
  WriteFile(journal_, journal);

  std::unique_ptr<Table> reader;
  Status status = Table::Open(path_, Table::Access::kReadOnly, &reader);
  EXPECT_EQ(status.code, Code::kJournalRefused) << "a reader must not see half a transaction";
  EXPECT_NE(status.message.find("journal"), std::string::npos) << status.message;
  EXPECT_EQ(ReadFile(path_), half_written);

  std::unique_ptr<Table> recovered = Open(path_);
  ASSERT_NE(recovered, nullptr);
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
}

TEST_F(JournalTest, AFileInTheJournalsPlaceIsNeverPlayedBackOrRemoved) {
  WriteFile(journal_, "not a journal at all");
  std::unique_ptr<Table> table;
  Status status = Table::Open(path_, Table::Access::kExclusive, &table);
  EXPECT_EQ(status.code, Code::kJournalRefused);
  EXPECT_NE(status.message.find(journal_), std::string::npos) << status.message;
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_EQ(ReadFile(journal_), "not a journal at all");
}

TEST_F(JournalTest, JournalOfADifferentTableSizeIsRefusedWithoutWriting) {
  std::unique_ptr<Table> table = Open(path_);
  ChangeEverythingUncommitted(*table);
  std::string other = dir_.File("OTHER.DBF");
  std::string bigger = testing::CleanTableWith(kRecords + 1);
  WriteFile(other, bigger);
  // Copied before table.reset(), which removes the journal. The other table has 41 records, so it
  // is one record longer than the size the journal records.
  std::filesystem::copy_file(journal_, other + "-journal");
  table.reset();

  std::unique_ptr<Table> refused;
  Status status = Table::Open(other, Table::Access::kExclusive, &refused);
  EXPECT_EQ(status.code, Code::kJournalRefused) << status.message;
  EXPECT_EQ(ReadFile(other), bigger);
  EXPECT_TRUE(Exists(other + "-journal"));
}

TEST_F(JournalTest, RewritingARecordAfterItWasSpilledStillRollsBackToTheOriginal) {
  std::unique_ptr<Table> table = Open(path_);
  ASSERT_TRUE(table->PutNumber(2, 1).ok());
  // Record 40 is in the last of the ten windows and record 1 in the first, so going there pushes
  // the changed record out to the file.
  ASSERT_TRUE(table->GoTo(kRecords).ok());  // spills record 1
  ASSERT_TRUE(table->GoTo(1).ok());
  ASSERT_TRUE(table->PutNumber(2, 2).ok());
  ASSERT_TRUE(table->GoTo(kRecords).ok());  // journals record 1 a second time
  // The journal now holds record 1 twice, and the later entry was made when the file no longer had
  // the original bytes; the rollback has to end with those of the first.
  ASSERT_TRUE(table->Rollback().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

}  // namespace
}  // namespace corvane::dbf
