// The aging reset end to end: which bytes of VIDF06 the program changes and which it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aging_reset_run.h"
#include "case_name.h"
#include "file_contents.h"
#include "job_table.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace program_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// These are EXPECT checks, not ASSERT, so a failed run shows its time-out, exit code and both
// outputs together, and the caller still goes on to compare the table.
void ExpectCleanSuccess(const ChildResult& run) {
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

struct Layout {
  const char* name;
  uint8_t version;
  FieldNames names;
  const char* table_path;  // on the drive, in the letter case of the files
  uint8_t aging_width = 10;
};

class ResetLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(ResetLayout, ZeroesAgingAndNegativeUnitsOfLiveRecordsOnly) {
  const Layout& layout = GetParam();
  const JobTable table = StandardJobTable(layout.version, layout.names, layout.aging_width);
  ScratchDrive drive;
  const std::string path = drive.Put(layout.table_path, TableImage(layout.version, table.fields, table.before));
  const std::vector<std::string> listing = drive.Listing();

  ExpectCleanSuccess(RunAgingReset(drive.root()));

  EXPECT_EQ(ReadFile(path), StampedToday(TableImage(layout.version, table.fields, table.after)));
  EXPECT_EQ(drive.Listing(), listing) << "the run must leave no file behind and rename none";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ResetLayout,
    ::testing::Values(
        Layout{"DbaseThree", kDbase3, FieldNames::kUpperCase, "Quor/Data/VIDF06.DBF"},
        Layout{"VisualFoxProWithBinaryField", kVisualFoxPro, FieldNames::kUpperCase, "Quor/Data/VIDF06.DBF"},
        Layout{"LowerCaseFieldNames", kVisualFoxPro, FieldNames::kLowerCase, "Quor/Data/VIDF06.DBF"},
        Layout{"LowerCaseDirectoriesAndFileName", kDbase3, FieldNames::kUpperCase, "quor/data/vidf06.dbf"},
        Layout{"MixedCaseDirectoriesAndFileName", kDbase3, FieldNames::kLowerCase, "QUOR/data/Vidf06.Dbf"},
        // Narrower than a machine word and as wide as a number may be: the
        // test of a field holding zero already must look at every byte.
        Layout{"NarrowAgingColumns", kDbase3, FieldNames::kUpperCase, "Quor/Data/VIDF06.DBF", 6},
        Layout{"WidestAgingColumns", kVisualFoxPro, FieldNames::kUpperCase, "Quor/Data/VIDF06.DBF", 20}),
    CaseName());

TEST(AgingReset, SecondRunLeavesTableByteIdenticalIncludingHeaderDate) {
  const JobTable table = StandardJobTable(kVisualFoxPro);
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, TableImage(kVisualFoxPro, table.fields, table.before));
  ExpectCleanSuccess(RunAgingReset(drive.root()));
  const std::string after_first = ReadFile(path);
  // The engine stamps the header only when a commit writes something; the
  // fixture's date is 2024-03-31, so the first run's stamp proves the
  // second run had nothing to write.
  ASSERT_NE(after_first, TableImage(kVisualFoxPro, table.fields, table.before));

  ExpectCleanSuccess(RunAgingReset(drive.root()));

  EXPECT_EQ(ReadFile(path), after_first);
}

// rows derives the table's records from the standard job when the test runs. It is a plain
// function pointer, so the lambdas given for it cannot capture anything.
struct Untouched {
  const char* name;
  std::vector<Row> (*rows)(const JobTable&);
};

class NothingToReset : public ::testing::TestWithParam<Untouched> {};

TEST_P(NothingToReset, LeavesTableByteIdenticalWithItsHeaderDate) {
  const JobTable table = StandardJobTable(kDbase3);
  const std::string image = TableImage(kDbase3, table.fields, GetParam().rows(table));
  ScratchDrive drive;
  const std::string path = drive.Put(kTablePath, image);

  ExpectCleanSuccess(RunAgingReset(drive.root()));

  // The expectation is the input image without StampedToday, so a run that only renewed the header
  // date would fail here.
  EXPECT_EQ(ReadFile(path), image);
}

INSTANTIATE_TEST_SUITE_P(Tables, NothingToReset,
                         ::testing::Values(Untouched{"AllRecordsDeleted",
                                                     [](const JobTable& job) {
                                                       std::vector<Row> rows = job.before;
                                                       for (Row& row : rows) row.deleted = true;
                                                       return rows;
                                                     }},
                                           Untouched{"NoRecords", [](const JobTable&) { return std::vector<Row>{}; }}),
                         CaseName());

}  // namespace
}  // namespace program_test
