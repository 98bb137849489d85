// Reading, writing and committing through the engine, byte for byte.
#include "dbf/table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clean_table.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "today_stamp.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using testing::CleanTable;
using testing::RecordStart;
using Code = Status::Code;

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { Write(CleanTable()); }

  // Stores the bytes as the baseline as well as writing them, so a test that needs another table
  // calls this again before opening and compares against the right contents.
  void Write(const std::string& bytes) {
    original_ = bytes;
    WriteFile(path_, bytes);
  }

  std::unique_ptr<Table> Open(Table::Access access = Table::Access::kExclusive, size_t window_bytes = 0) {
    std::unique_ptr<Table> table;
    Table::Options options;
    options.window_bytes = window_bytes;
    Status status = Table::Open(path_, access, options, &table);
    EXPECT_TRUE(status.ok()) << status.message;
    return table;
  }

  ScratchDir dir_;
  // Initialised from `dir_`, so the directory must stay declared above it.
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string original_;
};

TEST_F(TableTest, WalksRecordsWithFlagsAndRawFields) {
  auto table = Open(Table::Access::kReadOnly);
  ASSERT_NE(table, nullptr);
  const char* names[] = {"ALPHA   ", "BETA    ", "GAMMA   ", "DELTA   "};
  for (uint32_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(table->GoTo(n).ok());
    EXPECT_EQ(table->recno(), n);
    EXPECT_EQ(table->IsDeleted(), n == 3);
    EXPECT_EQ(table->RawField(0), names[n - 1]);
  }
  double current = 0;
  ASSERT_TRUE(table->GoTo(2).ok());
  ASSERT_TRUE(table->GetNumber(2, &current).ok());
  EXPECT_EQ(current, -1234.5);

  // Record 5 is one past the four in the table: the move succeeds, and the position reads as a
  // live, blank record.
  ASSERT_TRUE(table->GoTo(5).ok());
  EXPECT_EQ(table->recno(), 5u);
  EXPECT_FALSE(table->IsDeleted());
  EXPECT_EQ(table->RawField(1), "     ") << "past the end every field is blank";
}

TEST_F(TableTest, SmallWindowsReadTheSameRecordsInAnyOrder) {
  auto reference = Open(Table::Access::kReadOnly);
  std::vector<std::string> records;
  for (uint32_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(reference->GoTo(n).ok());
    records.emplace_back(reference->RawField(0));
    records.back() += reference->RawField(1);
  }
  reference.reset();
  // A record takes 33 bytes, so a window of 40 holds one but not two (66), and moving to another
  // record needs a new window.
  auto table = Open(Table::Access::kReadOnly, /*window_bytes=*/40);  // one record at a time
  for (uint32_t n : {1u, 2u, 4u, 3u, 1u, 5u, 2u}) {
    ASSERT_TRUE(table->GoTo(n).ok());
    if (n == 5) continue;
    EXPECT_EQ(std::string(table->RawField(0)) + std::string(table->RawField(1)), records[n - 1]);
  }
}

TEST_F(TableTest, CommitChangesOnlyTheWrittenFieldBytesAndTheDate) {
  std::string junk = std::string(1, '\x1A') + "trailing junk kept";
  // The table's own 0x1A stays and the text follows it, so the file runs on past its end mark and
  // the commit must leave that tail alone.
  Write(CleanTable() + junk.substr(1));  // the clean table already ends with 0x1A
  auto table = Open();
  int units = table->FindField("UNITS");
  int current = table->FindField("CURRENT");
  ASSERT_TRUE(table->GoTo(1).ok());
  ASSERT_TRUE(table->PutNumber(units, 0).ok());
  ASSERT_TRUE(table->PutNumber(current, 0).ok());
  ASSERT_TRUE(table->GoTo(4).ok());
  ASSERT_TRUE(table->PutNumber(current, -17.125).ok());  // ties go to even, as printf does
  ASSERT_TRUE(table->Commit().ok());
  std::string stamp = TodayStamp();
  Table::Date date = table->last_update();
  // The year byte counts from 1900, so 124 means 2024. The cast keeps bytes of 128 and up, from
  // 2028 on, from turning negative where char is signed.
  EXPECT_EQ(date.year, 1900 + static_cast<unsigned char>(stamp[0]));
  EXPECT_EQ(date.month, stamp[1]);
  EXPECT_EQ(date.day, stamp[2]);

  // The expected file is the original with four patches of equal length, so every other byte must
  // match. In record 4, for example, CURRENT starts at 193 + 3 * 33 + 14 = 306.
  std::string expected = original_;
  expected.replace(1, 3, TodayStamp());
  expected.replace(RecordStart(1) + testing::kUnitsOffset, 5, "    0");
  expected.replace(RecordStart(1) + testing::kCurrentOffset, 10, "      0.00");
  expected.replace(RecordStart(4) + testing::kCurrentOffset, 10, "    -17.12");
  EXPECT_EQ(ReadFile(path_), expected);
  EXPECT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), expected);
  EXPECT_FALSE(Exists(path_ + "-journal"));
}

TEST_F(TableTest, UnchangedTableStaysByteIdenticalWithoutDateStamp) {
  auto table = Open();
  int units = table->FindField("UNITS");
  ASSERT_TRUE(table->GoTo(2).ok());
  ASSERT_TRUE(table->PutNumber(units, 12).ok());  // the same text: nothing to write
  ASSERT_TRUE(table->GoTo(1).ok());
  ASSERT_TRUE(table->PutNumber(units, 5).ok());
  // The field goes from "   -3" to "    5" and back, so at commit no byte differs and the header
  // must keep its 2001 date too.
  ASSERT_TRUE(table->PutNumber(units, -3).ok());  // and back
  ASSERT_TRUE(table->Commit().ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(TableTest, TheCurrentRecordFollowsEveryWindowAndRollback) {
  auto table = Open(Table::Access::kExclusive, /*window_bytes=*/40);  // one record at a time
  const int units = table->FindField("UNITS");
  const uint32_t offset = table->fields()[static_cast<size_t>(units)].offset;
  auto units_text = [&] { return std::string(table->record() + offset, 5); };
  ASSERT_TRUE(table->GoTo(2).ok());
  ASSERT_TRUE(table->PutNumber(units, 0).ok());
  ASSERT_TRUE(table->GoTo(1).ok());
  EXPECT_EQ(units_text(), "   -3");
  ASSERT_TRUE(table->GoTo(2).ok());
  EXPECT_EQ(units_text(), "    0") << "read back from the file, where the move wrote it";
  // The move to record 1 already put the zero in the file, so the rollback has to restore both the
  // file and the current record in memory, without changing the position.
  ASSERT_TRUE(table->Rollback().ok());
  EXPECT_EQ(table->recno(), 2u);
  EXPECT_EQ(units_text(), "   12");
  EXPECT_EQ(*table->writable_record(), table->record());
  ASSERT_TRUE(table->GoTo(5).ok());
  EXPECT_EQ(units_text(), "     ");
  EXPECT_EQ(*table->writable_record(), nullptr);
  EXPECT_EQ(table->PutNumber(units, 0).code, Code::kWriteFailed) << "past the last record";
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(TableTest, ValueTooWideIsRefusedAndLeavesTheField) {
  auto table = Open();
  int units = table->FindField("UNITS");
  Status status = table->PutNumber(units, 123456);
  EXPECT_EQ(status.code, Code::kDataWidth);
  EXPECT_NE(status.message.find("UNITS"), std::string::npos) << status.message;
  EXPECT_EQ(table->RawField(units), "   -3");
  EXPECT_EQ(table->PutNumber(table->FindField("NAME"), 1).code, Code::kNotNumeric);
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(TableTest, GarbageInANumericFieldIsBadNumberNamingFieldAndRecord) {
  std::string bytes = CleanTable();
  bytes.replace(RecordStart(2) + testing::kUnitsOffset, 5, "  -1x");
  Write(bytes);
  auto table = Open();
  ASSERT_TRUE(table->GoTo(2).ok());
  // 99 is a marker: a failed GetNumber must leave the output as it was.
  double value = 99;
  Status status = table->GetNumber(table->FindField("UNITS"), &value);
  EXPECT_EQ(status.code, Code::kBadNumber);
  EXPECT_EQ(value, 99);
  for (const char* part : {"UNITS", "record 2", "  -1x", path_.c_str()}) {
    EXPECT_NE(status.message.find(part), std::string::npos) << status.message;
  }
}

TEST_F(TableTest, DeletionFlagOtherThanBlankOrStarFailsTheMove) {
  for (char flag : {'\x1A', '\0', 'X'}) {
    std::string bytes = CleanTable();
    bytes[RecordStart(2)] = flag;
    Write(bytes);
    auto table = Open();
    Status status = table->GoTo(2);
    EXPECT_EQ(status.code, Code::kCorrupt);
    EXPECT_NE(status.message.find("record 2"), std::string::npos) << status.message;
    // The failed move leaves the table one past its four records, not on record 1 where it opened,
    // so the write that follows is refused as well.
    EXPECT_EQ(table->recno(), 5u) << "a bad record is never made current";
    EXPECT_EQ(table->PutNumber(1, 0).code, Code::kWriteFailed);
    ASSERT_TRUE(table->Close().ok());
    EXPECT_EQ(ReadFile(path_), bytes);
  }
}

TEST_F(TableTest, RollbackDropsPendingChanges) {
  auto table = Open();
  ASSERT_TRUE(table->PutNumber(1, 0).ok());
  ASSERT_TRUE(table->Rollback().ok());
  EXPECT_EQ(table->RawField(1), "   -3");
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(TableTest, ReadOnlyTableRefusesWrites) {
  auto table = Open(Table::Access::kReadOnly);
  EXPECT_EQ(*table->writable_record(), nullptr);
  EXPECT_EQ(table->PutNumber(1, 0).code, Code::kWriteFailed);
  // With nothing written, a commit on a read-only table succeeds; only the writes themselves are
  // refused.
  EXPECT_TRUE(table->Commit().ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), original_);
}

TEST_F(TableTest, EmptyTableHasNoCurrentRecord) {
  std::string bytes = CleanTable().substr(0, testing::kCleanHeaderLength) + '\x1A';
  testing::PutU32(&bytes, 4, 0);
  Write(bytes);
  auto table = Open();
  EXPECT_EQ(table->record_count(), 0u);
  // With no records, one past the end is 1, so the table opens there and GoTo(1) succeeds with no
  // record behind it.
  EXPECT_EQ(table->recno(), 1u);
  ASSERT_TRUE(table->GoTo(1).ok());
  ASSERT_TRUE(table->Close().ok());
  EXPECT_EQ(ReadFile(path_), bytes);
}

}  // namespace
}  // namespace corvane::dbf
