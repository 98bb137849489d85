// Cross-checks with dBASE tools written elsewhere: tables made by Debian's
// python3-dbf are updated by the engine and read back by python3-dbfread,
// python3-dbf and libdbd-xbase-perl's dbf_dump; tables made by make-sample-table
// are read by the same tools. The tools are installed with the test
// environment; a missing tool fails the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "child_process.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;

constexpr const char* kPython = "/usr/bin/python3";

// Runs a shell command and returns its standard output and error; fails
// the test on a non-zero exit.
std::string RunCommand(const std::string& command) {
  // Going through the shell lets callers use quotes and pipes; the exit code of a pipeline is that
  // of its last command.
  const test_support::ChildResult run = test_support::RunChild({.argv = {"/bin/sh", "-c", command}});
  // Standard error is appended after standard output, so a tool that prints a warning also fails
  // the exact comparisons made on the result.
  const std::string output = run.out + run.err;
  EXPECT_FALSE(run.timed_out) << command;
  EXPECT_EQ(run.exit_code, 0) << command << "\n" << output;
  return output;
}

// The rows cover each case of the job: a negative and a positive UNITS, a zero, an empty memo, and
// a deleted row (t[2], the third) whose negative UNITS must survive.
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

// Prints live records, then deleted ones, as name|units|current|thirty|note.
constexpr const char* kReadWithDbfread = R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1], load=True)
for tag, rows in (('live', t.records), ('deleted', t.deleted)):
    for r in rows:
        print(tag, r['NAME'], r['UNITS'], '%.2f' % r['CURRENT'], '%.2f' % r['THIRTY'],
              r['NOTE'] or '', sep='|')
)";

// Walks the records in file order, deleted ones included, so it also shows that no record moved;
// the dbfread script lists the two groups apart.
constexpr const char* kReadWithDbf = R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
for r in t:
    print('deleted' if dbf.is_deleted(r) else 'live', r.name.strip(), r.units,
          '%.2f' % r.current, '%.2f' % r.thirty, (r.note or '').strip(), sep='|')
t.close()
)";

// The program's job: zero negative UNITS and the aging amounts of live records.
void ZeroAging(const std::string& path, const char* aging[], size_t aging_count) {
  // The ASSERT macros need a void function, and a failure returns from this helper only, not from
  // the test that called it.
  std::unique_ptr<Table> table;
  Status status = Table::Open(path, Table::Access::kExclusive, &table);
  ASSERT_TRUE(status.ok()) << status.message;
  int units = table->FindField("UNITS");
  ASSERT_GE(units, 0);
  for (uint32_t n = 1; n <= table->record_count(); ++n) {
    ASSERT_TRUE(table->GoTo(n).ok());
    if (table->IsDeleted()) continue;
    double value = 0;
    ASSERT_TRUE(table->GetNumber(units, &value).ok());
    // Of the rows made above, alpha's -3 becomes 0, beta's 7 is left alone, and gamma's -12 is
    // never looked at because the record is deleted.
    if (value < 0) {
      ASSERT_TRUE(table->PutNumber(units, 0).ok());
    }
    for (size_t i = 0; i < aging_count; ++i) {
      int field = table->FindField(aging[i]);
      ASSERT_GE(field, 0) << aging[i];
      ASSERT_TRUE(table->PutNumber(field, 0).ok());
    }
  }
  // There is no separate Commit: Close finishes the transaction, so its status tells whether the
  // changes reached the file that the other tools read next.
  status = table->Close();
  ASSERT_TRUE(status.ok()) << status.message;
}

// The parameter is the dbf_type given to python3-dbf, which also decides the kind of memo file.
class PythonDbfTableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PythonDbfTableTest, NumericUpdatesReadBackRightInThreeIndependentReaders) {
  ScratchDir dir;
  std::string path = dir.File("T.dbf");
  WriteFile(dir.File("make_table.py"), kMakeTable);
  WriteFile(dir.File("read_dbfread.py"), kReadWithDbfread);
  WriteFile(dir.File("read_dbf.py"), kReadWithDbf);
  RunCommand(std::string(kPython) + " " + dir.File("make_table.py") + " " + path + " " +
             GetParam());
  // A db3 table keeps its memos in a .dbt file, the fp and vfp tables in a .fpt file.
  std::string memo_path = dir.File(std::string(GetParam()) == "db3" ? "T.dbt" : "T.fpt");
  std::string memo_before = ReadFile(memo_path);
  std::string before = ReadFile(path);

  {
    // The inner scope destroys this read-only table before ZeroAging opens the same file for
    // exclusive use. The lower-case name here and the upper-case one below must both find the
    // field.
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::Open(path, Table::Access::kReadOnly, &table).ok());
    double value = 0;
    ASSERT_TRUE(table->GoTo(2).ok());
    ASSERT_TRUE(table->GetNumber(table->FindField("current"), &value).ok());
    EXPECT_EQ(value, -1234.5);
  }
  const char* aging[] = {"CURRENT", "THIRTY"};
  ZeroAging(path, aging, 2);

  // Live rows come first, so delta precedes gamma. Gamma keeps -12 and 1.00; its CURRENT was 0
  // from the start.
  const std::string expected =
      "live|alpha|0|0.00|0.00|first memo\n"
      "live|beta|7|0.00|0.00|second\n"
      "live|delta|0|0.00|0.00|\n"
      "deleted|gamma|-12|0.00|1.00|deleted one\n";
  EXPECT_EQ(RunCommand(std::string(kPython) + " " + dir.File("read_dbfread.py") + " " + path),
            expected);
  std::string in_order =
      RunCommand(std::string(kPython) + " " + dir.File("read_dbf.py") + " " + path);
  EXPECT_EQ(in_order,
            "live|alpha|0|0.00|0.00|first memo\n"
            "live|beta|7|0.00|0.00|second\n"
            "deleted|gamma|-12|0.00|1.00|deleted one\n"
            "live|delta|0|0.00|0.00|\n");
  // This tool leaves out deleted records and prints a zero without decimals, hence three lines and
  // plain 0 for amounts.
  EXPECT_EQ(RunCommand("dbf_dump --fs '|' " + path),
            "alpha|0|0|0|first memo\nbeta|7|0|0|second\ndelta|0|0|0|\n");

  EXPECT_EQ(ReadFile(memo_path), memo_before) << "the memo file is never touched";
  std::string after = ReadFile(path);
  // Numbers are overwritten within their fixed-width fields, so an update may not change the
  // length of the file.
  ASSERT_EQ(after.size(), before.size());
  // The header length is little-endian in bytes 8 and 9. The casts to unsigned char matter: C1 00
  // must give 193, but where char is signed 0xC1 would be extended to a negative value.
  size_t header_length = static_cast<unsigned char>(before[8]) |
                         static_cast<size_t>(static_cast<unsigned char>(before[9])) << 8;
  EXPECT_EQ(after[0], before[0]);
  // The comparison starts at byte 4 because bytes 1 to 3 hold the date of the last update, which
  // the engine may stamp anew.
  EXPECT_EQ(after.substr(4, header_length - 4), before.substr(4, header_length - 4))
      << "nothing in the header but the date changes";
}

INSTANTIATE_TEST_SUITE_P(Flavours, PythonDbfTableTest, ::testing::Values("db3", "fp", "vfp"),
                         [](const auto& test) { return std::string(test.param); });

TEST(SampleTableTest, ToolsAgreeWithTheEngineOnTheSampleTable) {
  ScratchDir dir;
  RunCommand(std::string(MAKE_SAMPLE_TABLE) + " " + dir.path() + " 300");
  std::string path = dir.path() + "/Quor/Data/VIDF06.DBF";
  const char* aging[] = {"CURRENT", "THIRTY", "SIXTY", "NINETY", "ONE_TWENT"};
  ZeroAging(path, aging, 5);

  // The last assertion needs a deleted record with a negative UNITS or a non-zero CURRENT, which
  // would fail if the job had zeroed deleted records too. The script prints the live count for the
  // comparison with pgdbf below.
  std::string check = R"(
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
  WriteFile(dir.File("check.py"), check);
  std::string live = RunCommand(std::string(kPython) + " " + dir.File("check.py") + " " + path);
  std::string dump = RunCommand(std::string(DBF_DUMP_TOOL) + " " + path);
  EXPECT_NE(dump.find("version: 0x03"), std::string::npos) << dump;
  EXPECT_NE(dump.find("records: 300"), std::string::npos) << dump;
  EXPECT_NE(dump.find("C0000300"), std::string::npos) << dump;
  // Both sides are a count followed by a newline, so they compare as strings. grep exits non-zero
  // when it counts nothing, which fails RunCommand as well.
  EXPECT_EQ(RunCommand("pgdbf -s cp437 " + path + " | grep -c '^C0000'"), live)
      << "pgdbf lists the live records";
}

}  // namespace
}  // namespace corvane::dbf
