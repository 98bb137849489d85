// The aging reset on tables written by Debian's python3-dbf, read back by python3-dbfread and libdbd-xbase-perl's
// dbf_dump.
//
// The tools come with the test environment (scripts/run-tests installs
// them); a missing one fails the test.
#include <gtest/gtest.h>

#include <string>

#include "aging_reset_run.h"
#include "case_name.h"
#include "file_contents.h"
#include "scratch_drive.h"
#include "table_tools.h"

namespace program_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// argv: directory, flavour. Record C3 is deleted.
constexpr const char* kWriteTable = R"(
import dbf, sys
t = dbf.Table(sys.argv[1] + '/VIDF06',
              'custno C(8); units N(5,0); current N(10,2); thirty N(10,2); sixty N(10,2);'
              ' ninety N(10,2); one_twent N(10,2); note M', dbf_type=sys.argv[2], codepage='cp437')
t.open(dbf.READ_WRITE)
for row in [('C1', -5, 10.5, 2.25, 3, 4, 5, 'first memo'), ('C2', 7, 1, 1, 1, 1, 1, 'second'),
            ('C3', -9, 8, 8, 8, 8, 8, 'deleted one'), ('C4', 0, -2.5, 0, 0, 0, 0.75, 'fourth')]:
    t.append(row)
dbf.delete(t[2])
t.close()
)";

struct Flavour {
  const char* name;
  const char* dbf_type;
  const char* memo_extension;
};

class ToolTable : public ::testing::TestWithParam<Flavour> {};

TEST_P(ToolTable, IsResetAndReadsBackRightWithOtherTools) {
  ScratchDrive drive;
  drive.MakeDirectory("Quor/Data");
  const std::string directory = drive.root() + "/Quor/Data";
  RunTool({kPython, "-c", kWriteTable, directory, GetParam().dbf_type});
  const std::string table = directory + "/VIDF06.dbf";
  const std::string memo = directory + "/VIDF06" + GetParam().memo_extension;
  const std::string memo_before = ReadFile(memo);

  const ChildResult run = RunAgingReset(drive.root());

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(memo), memo_before);
  EXPECT_EQ(DbfreadRecords(table),
            "live|C1|0|0.0|0.0|0.0|0.0|0.0|first memo\n"
            "live|C2|7|0.0|0.0|0.0|0.0|0.0|second\n"
            "live|C4|0|0.0|0.0|0.0|0.0|0.0|fourth\n"
            "deleted|C3|-9|8.0|8.0|8.0|8.0|8.0|deleted one\n");
  // dbf_dump leaves deleted records out.
  EXPECT_EQ(RunTool({kDbfDump, table}).out,
            "C1:0:0:0:0:0:0:first memo\n"
            "C2:7:0:0:0:0:0:second\n"
            "C4:0:0:0:0:0:0:fourth\n");
}

INSTANTIATE_TEST_SUITE_P(Flavours, ToolTable,
                         ::testing::Values(Flavour{"DbaseThreeWithMemo", "db3", ".dbt"},
                                           Flavour{"FoxProWithMemo", "fp", ".fpt"}),
                         CaseName());

// Visual FoxPro's binary numbers in the job's fields: UNITS an integer,
// CURRENT currency, THIRTY a double; a NULL SIXTY. Record C3 is deleted.
constexpr const char* kWriteVisualFoxProTable = R"(
import dbf, sys
t = dbf.Table(sys.argv[1] + '/VIDF06',
              'custno C(8); units I; current Y; thirty B; sixty N(10,2) null; ninety I; one_twent Y',
              dbf_type='vfp')
t.open(dbf.READ_WRITE)
for row in [('C1', -5, 10.5, 2.25, None, 4, 5), ('C2', 7, -1, 1, 1, 1, 1), ('C3', -9, 8, 8, 8, 8, 8)]:
    t.append(row)
dbf.delete(t[2])
t.close()
)";

TEST(VisualFoxProTable, BinaryNumbersAreComparedAndZeroedByTheJob) {
  ScratchDrive drive;
  drive.MakeDirectory("Quor/Data");
  const std::string directory = drive.root() + "/Quor/Data";
  RunTool({kPython, "-c", kWriteVisualFoxProTable, directory});

  const ChildResult run = RunAgingReset(drive.root());

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(DbfRecords(directory + "/VIDF06.dbf"),
            "live|C1|0|0.0000|0.0|0.0|0|0.0000\n"
            "live|C2|7|0.0000|0.0|0.0|0|0.0000\n"
            "deleted|C3|-9|8.0000|8.0|8.0|8|8.0000\n");
}

// UNITS N(5,0) of C1 is NULL, over the text of -5 that python3-dbf wrote:
// the job reads it as empty, not below zero, and leaves it and its NULL bit
// alone.
TEST(VisualFoxProTable, ANullUnitsIsKeptWithItsBytesAndItsNullBit) {
  ScratchDrive drive;
  drive.MakeDirectory("Quor/Data");
  const std::string directory = drive.root() + "/Quor/Data";
  RunTool({kPython, "-c",
           "import dbf, sys\n"
           "t = dbf.Table(sys.argv[1] + '/VIDF06', 'custno C(8); units N(5,0) null; current Y; thirty B;"
           " sixty N(10,2); ninety I; one_twent Y', dbf_type='vfp')\n"
           "t.open(dbf.READ_WRITE)\n"
           "t.append(('C1', -5, 10.5, 2.25, 3, 4, 5))\n"
           "t.close()\n",
           directory});
  const std::string table = directory + "/VIDF06.dbf";
  std::string bytes = ReadFile(table);
  const size_t header_length =
      static_cast<unsigned char>(bytes[8]) | static_cast<size_t>(static_cast<unsigned char>(bytes[9])) << 8;
  const size_t record_length =
      static_cast<unsigned char>(bytes[10]) | static_cast<size_t>(static_cast<unsigned char>(bytes[11])) << 8;
  const size_t null_flags = header_length + record_length - 1;  // _NullFlags, last; bit 0 is UNITS
  bytes[null_flags] = 0x01;
  WriteFile(table, bytes);

  const ChildResult run = RunAgingReset(drive.root());

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  const std::string after = ReadFile(table);
  constexpr size_t kUnits = 9;  // after the deletion flag and CUSTNO
  EXPECT_EQ(after.substr(header_length + kUnits, 5), "   -5");
  EXPECT_EQ(after[null_flags], 0x01);
  EXPECT_EQ(after.substr(header_length + kUnits + 5, 8), std::string(8, '\0')) << "CURRENT is zeroed";
}

}  // namespace
}  // namespace program_test
