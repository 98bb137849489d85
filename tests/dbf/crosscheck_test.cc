// Cross-checks with dBASE tools written elsewhere: tables made by Debian's
// python3-dbf are updated by the engine and read back by python3-dbfread,
// python3-dbf and libdbd-xbase-perl's dbf_dump; tables made by make-sample-table
// are read by the same tools. The tools are installed with the test
// environment; a missing tool fails the test.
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

// Each test has a table made by another program, runs the aging job on it in place and compares
// what outside readers print with fixed text or with one another. The rows here each carry a case:
// alpha has negative units, beta positive ones, delta an empty memo, and gamma is marked deleted
// through t[2], which counts from 0.
constexpr const char* kMakeTable = R"(
import dbf, sys
path, kind = sys.argv[1], sys.argv[2]
t = dbf.Table(path, 'name C(10); units N(5,0); current N(10,2); thirty N(12,2); note M',
              dbf_type=kind)
t.open(dbf.READ_WRITE)
for row in [('alpha', -3, 12.5, -0.25, 'first memo'), ('beta', 7, -1234.5, 99.99, 'second'),
            ('gamma', -12, 0, 1, 'deleted one'), ('delta', 0, 3.75, -7, '')]:
    t.append(row)
dbf.delete(t[2])
t.close()
)";

class PythonDbfTableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PythonDbfTableTest, NumericUpdatesReadBackRightInThreeIndependentReaders) {
  ScratchDir dir;
  std::string path = dir.File("T.dbf");
  RunTool({kPython, "-c", kMakeTable, path, GetParam()});
  // The db3 flavour keeps its memos in a .dbt file, the other two in a .fpt file.
  std::string memo_path = dir.File(std::string(GetParam()) == "db3" ? "T.dbt" : "T.fpt");
  // Both snapshots have to be taken before the job runs, since it changes the table in place.
  std::string memo_before = ReadFile(memo_path);
  std::string before = ReadFile(path);

  {
    // The block ends the read-only table's life before the job opens the same file for exclusive
    // use. GoTo counts from 1, so record 2 is beta.
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::Open(path, Table::Access::kReadOnly, &table).ok());
    double value = 0;
    ASSERT_TRUE(table->GoTo(2).ok());
    ASSERT_TRUE(table->GetNumber(table->FindField("current"), &value).ok());
    EXPECT_EQ(value, -1234.5);
  }
  RunAgingJobOn(path);

  // Live rows lose their amounts and negative units become 0 (alpha's -3), while beta keeps 7 and
  // the deleted gamma keeps -12 and 1.0. This listing puts deleted rows last; the next one keeps
  // file order, and dbf_dump leaves them out.
  EXPECT_EQ(DbfreadRecords(path),
            "live|alpha|0|0.0|0.0|first memo\n"
            "live|beta|7|0.0|0.0|second\n"
            "live|delta|0|0.0|0.0|\n"
            "deleted|gamma|-12|0.0|1.0|deleted one\n");
  EXPECT_EQ(DbfRecords(path, "%.2f"),
            "live|alpha|0|0.00|0.00|first memo\n"
            "live|beta|7|0.00|0.00|second\n"
            "deleted|gamma|-12|0.00|1.00|deleted one\n"
            "live|delta|0|0.00|0.00|\n");
  EXPECT_EQ(RunTool({kDbfDump, "--fs", "|", path}).out, "alpha|0|0|0|first memo\nbeta|7|0|0|second\ndelta|0|0|0|\n");

  EXPECT_EQ(ReadFile(memo_path), memo_before) << "the memo file is never touched";
  std::string after = ReadFile(path);
  ASSERT_EQ(after.size(), before.size());
  // The header length is a little-endian 16-bit number at bytes 8 and 9. The casts stop a byte of
  // 0x80 or more from being sign-extended: 0xC1 0x01 gives 193 + 256 = 449.
  size_t header_length =
      static_cast<unsigned char>(before[8]) | static_cast<size_t>(static_cast<unsigned char>(before[9])) << 8;
  EXPECT_EQ(after[0], before[0]);
  // Bytes 1 to 3 hold the date of last update, so the comparison skips them and resumes at byte 4.
  EXPECT_EQ(after.substr(4, header_length - 4), before.substr(4, header_length - 4))
      << "nothing in the header but the date changes";
}

INSTANTIATE_TEST_SUITE_P(Flavours, PythonDbfTableTest, ::testing::Values("db3", "fp", "vfp"),
                         [](const auto& test) { return std::string(test.param); });

TEST(SampleTableTest, ToolsAgreeWithTheEngineOnTheSampleTable) {
  ScratchDir dir;
  RunTool({MAKE_SAMPLE_TABLE, dir.path(), "300"});
  std::string path = dir.path() + "/Quor/Data/VIDF06.DBF";
  RunAgingJobOn(path);

  // The last assertion needs at least one deleted record with negative units or a nonzero CURRENT,
  // which shows that the job passed over deleted records.
  constexpr const char* kCheck = R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1], load=True)
assert len(t.records) + len(t.deleted) == 300, len(t.records)
assert len(t.deleted) > 0
for r in t.records:
    assert r['UNITS'] >= 0, r
    assert all(r[f] == 0 for f in ('CURRENT', 'THIRTY', 'SIXTY', 'NINETY', 'ONE_TWENT')), r
assert any(r['UNITS'] < 0 or r['CURRENT'] != 0 for r in t.deleted)
print(len(t.records))
)";
  std::string live = RunTool({kPython, "-c", kCheck, path}).out;
  std::string dump = RunTool({DBF_DUMP_TOOL, path}).out;
  EXPECT_NE(dump.find("version: 0x03"), std::string::npos) << dump;
  EXPECT_NE(dump.find("records: 300"), std::string::npos) << dump;
  EXPECT_NE(dump.find("C0000300"), std::string::npos) << dump;
  // Both sides are a bare count printed on a line, so they are compared as text without parsing.
  EXPECT_EQ(RunTool({"/bin/sh", "-c", "pgdbf -s cp437 " + path + " | grep -c '^C0000'"}).out, live)
      << "pgdbf lists the live records";
}

}  // namespace
}  // namespace corvane::dbf
