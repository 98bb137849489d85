// Tables as other writers make them, which the engine once refused or
// misread: Visual FoxPro's binary numbers and NULL bits (python3-dbf),
// dBASE IV marked 0x04 and 0x84 (Perl XBase), numbers left NULL as a
// field full of '*' (GDAL's ogr2ogr). Each goes through the job and is
// read back by an outside reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "aging_job_on_file.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "table_tools.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using testing::RunAgingJobOn;

uint32_t HeaderLength(const std::string& bytes) {
  return static_cast<unsigned char>(bytes[8]) | static_cast<uint32_t>(static_cast<unsigned char>(bytes[9])) << 8;
}
uint32_t RecordLength(const std::string& bytes) {
  return static_cast<unsigned char>(bytes[10]) | static_cast<uint32_t>(static_cast<unsigned char>(bytes[11])) << 8;
}

// UNITS I, CURRENT Y, THIRTY B and SIXTY N(10,2), the three but CURRENT
// nullable; python3-dbf sets no NULL bit of its own.
constexpr const char* kMakeVisualFoxProTable = R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'name C(10); units I null; current Y; thirty B null; sixty N(10,2) null',
              dbf_type='vfp')
t.open(dbf.READ_WRITE)
for row in [('alpha', -3, 12.5, -0.5, 7), ('beta', 7, -1, 2, 3), ('gamma', -2, 4, 5, 6)]:
    t.append(row)
dbf.delete(t[2])
t.close()
)";

// The last byte of a record is _NullFlags: bit 0 UNITS, 1 THIRTY, 2 SIXTY.
constexpr char kSixtyIsNull = 0x04;
constexpr char kUnitsIsNull = 0x01;

// A table as made, before the job, with its header and record lengths.
struct MadeTable {
  std::string bytes;
  uint32_t header_length;
  uint32_t record_length;
};

// The Visual FoxPro table made at `path`, alpha's _NullFlags then set to
// `alpha_null_flags`.
MadeTable MakeVisualFoxProTable(const std::string& path, char alpha_null_flags) {
  RunTool({kPython, "-c", kMakeVisualFoxProTable, path});
  MadeTable made{ReadFile(path), 0, 0};
  made.header_length = HeaderLength(made.bytes);
  made.record_length = RecordLength(made.bytes);
  made.bytes[made.header_length + made.record_length - 1] = alpha_null_flags;
  WriteFile(path, made.bytes);
  return made;
}

TEST(VisualFoxProTableTest, BinaryNumbersAreReadComparedAndZeroedAndTheirNullBitsCleared) {
  ScratchDir dir;
  const std::string path = dir.File("T.dbf");
  // alpha's SIXTY is NULL
  const auto [bytes, header_length, record_length] = MakeVisualFoxProTable(path, kSixtyIsNull);
  {
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::Open(path, Table::Access::kReadOnly, &table).ok());
    double units = 0, current = 0, thirty = 0, sixty = 1;
    ASSERT_TRUE(table->GetNumber(table->FindField("UNITS"), &units).ok());
    ASSERT_TRUE(table->GetNumber(table->FindField("CURRENT"), &current).ok());
    ASSERT_TRUE(table->GetNumber(table->FindField("THIRTY"), &thirty).ok());
    ASSERT_TRUE(table->GetNumber(table->FindField("SIXTY"), &sixty).ok());
    EXPECT_EQ(units, -3);
    EXPECT_EQ(current, 12.5);
    EXPECT_EQ(thirty, -0.5);
    EXPECT_EQ(sixty, 0) << "a NULL reads as empty";
  }
  RunAgingJobOn(path);

  EXPECT_EQ(DbfRecords(path),
            "live|alpha|0|0.0000|0.0|0.0\n"
            "live|beta|7|0.0000|0.0|0.0\n"
            "deleted|gamma|-2|4.0000|5.0|6.0\n");
  const std::string after = ReadFile(path);
  EXPECT_EQ(after[header_length + record_length - 1], 0) << "alpha's SIXTY holds 0, no longer NULL";
  EXPECT_EQ(after.substr(4, header_length - 4), bytes.substr(4, header_length - 4));
}

TEST(VisualFoxProTableTest, ANullUnitsIsNotBelowZeroAndKeepsItsBytes) {
  ScratchDir dir;
  const std::string path = dir.File("T.dbf");
  // alpha's UNITS (-3 in its bytes) is NULL
  const auto [bytes, header_length, record_length] = MakeVisualFoxProTable(path, kUnitsIsNull);
  RunAgingJobOn(path);

  const std::string after = ReadFile(path);
  constexpr size_t kUnits = 11;  // after the deletion flag and NAME
  EXPECT_EQ(after.substr(header_length + kUnits, 4), bytes.substr(header_length + kUnits, 4));
  EXPECT_EQ(after[header_length + record_length - 1], kUnitsIsNull);
}

// dBASE IV as Perl XBase writes it: version 0x04, or 0x84 with a memo.
constexpr const char* kMakeXBaseTable = R"(
use XBase;
my ($path, $memo) = @ARGV;
my @names = ('NAME', 'UNITS', 'CURRENT', 'THIRTY');
my @types = ('C', 'N', 'N', 'N');
my @lengths = (10, 5, 10, 12);
my @decimals = (0, 0, 2, 2);
if ($memo) { push @names, 'NOTE'; push @types, 'M'; push @lengths, 10; push @decimals, 0; }
my $t = XBase->create(name => $path, version => 4, field_names => \@names, field_types => \@types,
                      field_lengths => \@lengths, field_decimals => \@decimals) or die XBase->errstr;
$t->set_record(0, 'alpha', -3, 12.5, -0.25, 'first memo');
$t->set_record(1, 'beta', 7, -1234.5, 99.99, 'second');
$t->set_record(2, 'gamma', -12, 1, 2, 'deleted one');
$t->delete_record(2);
$t->close;
)";

class XBaseTableTest : public ::testing::TestWithParam<bool> {};

TEST_P(XBaseTableTest, DBase4MarkedLevel4IsReadAsOneAndKeepsItsMemo) {
  ScratchDir dir;
  const std::string path = dir.File("T.dbf");
  RunTool({"/usr/bin/perl", "-e", kMakeXBaseTable, path, GetParam() ? "1" : "0"});
  const std::string before = ReadFile(path);
  ASSERT_EQ(static_cast<unsigned char>(before[0]), GetParam() ? 0x84 : 0x04);
  const std::string memo_before = GetParam() ? ReadFile(dir.File("T.dbt")) : "";
  RunAgingJobOn(path);

  EXPECT_EQ(RunTool({kDbfDump, "--fs", "|", path}).out,
            GetParam() ? "alpha|0|0|0|first memo\nbeta|7|0|0|second\n" : "alpha|0|0|0\nbeta|7|0|0\n");
  const std::string after = ReadFile(path);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after.substr(4, HeaderLength(before) - 4), before.substr(4, HeaderLength(before) - 4));
  if (GetParam()) {
    EXPECT_EQ(ReadFile(dir.File("T.dbt")), memo_before) << "the memo file is never touched";
  }
}

INSTANTIATE_TEST_SUITE_P(Memo, XBaseTableTest, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "WithMemo" : "WithoutMemo"); });

// Perl XBase writes an N(3,2), which holds ".50" but not the text of zero,
// "0.00": the table is whole, and refused for that rule, not as damaged.
TEST(XBaseNumericLayoutTest, AFieldOfTwoDecimalsInAWidthOfThreeIsRefusedByItsRule) {
  ScratchDir dir;
  const std::string path = dir.File("T.dbf");
  RunTool({"/usr/bin/perl", "-MXBase", "-e",
           "my $t = XBase->create(name => $ARGV[0], version => 3, field_names => ['NAME', 'UNITS'], "
           "field_types => ['C', 'N'], field_lengths => [10, 3], field_decimals => [0, 2]) or die XBase->errstr; "
           "$t->set_record(0, 'alpha', 0.5); $t->close;",
           path});
  std::unique_ptr<Table> table;
  const Status status = Table::Open(path, Table::Access::kExclusive, &table);
  EXPECT_EQ(status.code, Status::Code::kUnsupported) << status.message;
  EXPECT_EQ(status.message, path + ": field UNITS: 2 decimals in a width of 3");
}

// GDAL writes an empty number of a CSV as a field full of '*'.
TEST(StarFilledTableTest, AStarFilledUnitsIsKeptAndAStarFilledAgingColumnZeroed) {
  ScratchDir dir;
  WriteFile(dir.File("T.csv"), "NAME,UNITS,CURRENT\nalpha,-3,12.5\nbeta,,\ngamma,4,\n");
  WriteFile(dir.File("T.csvt"), "\"String(10)\",\"Integer(5)\",\"Real(10.2)\"\n");
  RunTool({"/usr/bin/ogr2ogr", "-f", "ESRI Shapefile", dir.File("out"), dir.File("T.csv")});
  const std::string path = dir.File("out/T.dbf");
  const std::string before = ReadFile(path);
  ASSERT_NE(before.find("*****"), std::string::npos) << "ogr2ogr wrote its NULLs as '*'";
  RunAgingJobOn(path);

  EXPECT_EQ(DbfreadRecords(path),
            "live|alpha|0|0.0\n"
            "live|beta||0.0\n"
            "live|gamma|4|0.0\n");
}

}  // namespace
}  // namespace corvane::dbf
