// The journal's checksum on both of its paths: the same standard values,
// and a journal written on one recovered on the other, as it is when a
// crashed run is recovered on a machine without the instruction.
#include "dbf/crc32c.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clean_table.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;

constexpr Crc32cPath kPaths[] = {Crc32cPath::kHardware, Crc32cPath::kTable};

// Puts the path the CPU would choose back at the end of each test.
class Crc32cTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UseCrc32cPath(Crc32cPathAvailable(Crc32cPath::kHardware) ? Crc32cPath::kHardware : Crc32cPath::kTable);
  }

  static uint32_t With(Crc32cPath path, uint32_t crc, const std::string& bytes) {
    UseCrc32cPath(path);
    return Crc32c(crc, bytes.data(), bytes.size());
  }
};

TEST_F(Crc32cTest, BothPathsGiveTheStandardValuesAndAgreeAtEveryLengthAndAlignment) {
  if (!Crc32cPathAvailable(Crc32cPath::kHardware)) GTEST_SKIP() << "this CPU has no SSE4.2";
  for (Crc32cPath path : kPaths) {
    EXPECT_EQ(With(path, 0, "123456789"), 0xE3069283u);
    EXPECT_EQ(With(path, 0, std::string(32, '\0')), 0x8A9136AAu);  // RFC 3720, 32 zero bytes
    EXPECT_EQ(With(path, 0, ""), 0u);
    EXPECT_EQ(With(path, With(path, 0, "1234"), "56789"), 0xE3069283u) << "continued in two parts";
  }
  std::mt19937 random(7);
  std::string bytes(80000, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  // Short lengths of every kind, then the lengths about where the
  // instruction's path sums 24 KiB at a time in three runs side by side.
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 300; length += 7) lengths.push_back(length);
  for (size_t runs = 1; runs <= 3; ++runs) {
    for (size_t length = runs * 24576 - 9; length <= runs * 24576 + 9; ++length) lengths.push_back(length);
  }
  for (size_t start = 0; start < 9; ++start) {
    for (size_t length : lengths) {
      const std::string part = bytes.substr(start, length);
      EXPECT_EQ(With(Crc32cPath::kHardware, 0x1234, part), With(Crc32cPath::kTable, 0x1234, part))
          << "from " << start << ", " << length << " bytes";
    }
  }
}

TEST_F(Crc32cTest, TheTablePathAloneGivesTheStandardValue) {
  EXPECT_EQ(With(Crc32cPath::kTable, 0, "123456789"), 0xE3069283u);
}

TEST_F(Crc32cTest, AJournalWrittenOnOnePathIsRecoveredOnTheOther) {
  if (!Crc32cPathAvailable(Crc32cPath::kHardware)) GTEST_SKIP() << "this CPU has no SSE4.2";
  constexpr uint32_t kRecords = 40;
  for (auto [writer, reader] :
       {std::pair{Crc32cPath::kHardware, Crc32cPath::kTable}, std::pair{Crc32cPath::kTable, Crc32cPath::kHardware}}) {
    SCOPED_TRACE(writer == Crc32cPath::kHardware ? "written with the instruction" : "written from the table");
    ScratchDir dir;
    const std::string path = dir.File("VIDF06.DBF");
    const std::string original = testing::CleanTableWith(kRecords);
    WriteFile(path, original);

    UseCrc32cPath(writer);
    Table::Options options;
    options.window_bytes = 4 * testing::kCleanRecordLength;
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::Open(path, Table::Access::kExclusive, options, &table).ok());
    ASSERT_TRUE(testing::ZeroCurrentUncommitted(*table).ok());
    // What a killed process leaves: spilled bytes and the journal.
    const std::string half_written = ReadFile(path);
    const std::string journal = ReadFile(path + "-journal");
    ASSERT_NE(half_written, original);
    table.reset();
    WriteFile(path, half_written);
    WriteFile(path + "-journal", journal);

    UseCrc32cPath(reader);
    std::unique_ptr<Table> recovered;
    const Status status = Table::Open(path, Table::Access::kExclusive, &recovered);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_FALSE(Exists(path + "-journal"));
  }
}

}  // namespace
}  // namespace corvane::dbf
