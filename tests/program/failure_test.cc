// The aging reset when it cannot do its job: exit code 1, the error in the log, and the table as the
// exit procedure leaves it: untouched, or holding what the job had changed before the failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "aging_reset_run.h"
#include "case_name.h"
#include "failed_run.h"
#include "file_contents.h"
#include "job_table.h"
#include "journal_image.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace program_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// Renders the rows as they stand before the job, with no date stamp of today, so it serves as a
// case's input; Committed() renders what a failed run leaves.
std::string Image(const JobTable& table) { return TableImage(kDbase3, table.fields, table.before); }

// Takes the column out of the field list and of the before rows only. The after rows keep their
// old width and no longer match the fields, so callers may use just the before rows of the result.
JobTable WithoutField(const std::string& name) {
  JobTable table = StandardJobTable(kDbase3);
  // The index is looked up before anything is erased, because the same position has to go from the
  // field list and from each row to keep values lined up with fields.
  const size_t index = FieldIndex(table, name);
  table.fields.erase(table.fields.begin() + static_cast<std::ptrdiff_t>(index));
  for (Row& row : table.before) row.values.erase(row.values.begin() + static_cast<std::ptrdiff_t>(index));
  return table;
}

// Changes only the type letter; the field keeps its place, its name and the values in the rows.
JobTable WithUnitsAsText() {
  JobTable table = StandardJobTable(kDbase3);
  table.fields[FieldIndex(table, "UNITS")].type = 'C';
  return table;
}

// Record 1 is a good one the job resets before it reaches record 2.
JobTable WithGarbageInSecondUnits() {
  JobTable table = StandardJobTable(kDbase3);
  // Rows count from 0 and the job's records from 1, so index 1 is the record 2 that the expected
  // log line names.
  table.before[1].values[FieldIndex(table, "UNITS")] = "1x";
  return table;
}

// The exit procedure commits every area still open, so the changes made
// before the failure are in the table, stamped today.
std::string Committed(const JobTable& table) { return StampedToday(TableImage(kDbase3, table.fields, table.before)); }

// Record 1 as the job left it when it met the missing field.
std::string WithoutThirtyAsLeft() {
  // Both indexes below are looked up in the table that already lacks THIRTY, so they fit its
  // shortened rows.
  JobTable table = WithoutField("THIRTY");
  table.before[0].values[FieldIndex(table, "UNITS")] = "0";
  // CURRENT is the last field zeroed before THIRTY is asked for; the remaining fields of record 1
  // and all later records keep their old values.
  table.before[0].values[FieldIndex(table, "CURRENT")] = "0.00";
  return Committed(table);
}

// Record 1 is taken whole from the standard result, since the job finished it; record 2 still
// holds 1x, and the records after it were not reached.
std::string GarbageInSecondUnitsAsLeft() {
  JobTable table = WithGarbageInSecondUnits();
  table.before[0] = StandardJobTable(kDbase3).after[0];
  return Committed(table);
}

// The header promises one record more than the file holds.
std::string Truncated() {
  std::string image = Image(StandardJobTable(kDbase3));
  // Byte 4 is the low byte of the header's little-endian record count. It goes from 5 to 6 here
  // while the records themselves stay as they are, so the count and the file size disagree.
  image[4] = static_cast<char>(image[4] + 1);
  return image;
}

// One failure case. The callables run inside the test, not when the suite is set up: lay_out
// before the program starts, log_lines and table_after once it has ended. That lets the expected
// values depend on the scratch root, on the inode of the file just written and on today's date.
struct Failure {
  const char* name;
  std::function<void(const ScratchDrive&)> lay_out;
  // Lines the error log must hold, given the drive's root.
  std::function<std::vector<std::string>(const std::string&)> log_lines;
  // The table as the run must leave it; empty: byte for byte as it was.
  std::function<std::string()> table_after = {};
  // What the exit procedure says it left of the table; empty: it closed none.
  const char* account = "";
};

class FailedRun : public ::testing::TestWithParam<Failure> {};

// Takes a snapshot of names and bytes before the run and holds the drive against it afterwards.
// The only differences allowed are the new error log and, where the case gives table_after, the
// table's content.
TEST_P(FailedRun, EndsWithExitCodeOneAndErrorLogAndLeavesTheTableWhole) {
  ScratchDrive drive;
  GetParam().lay_out(drive);
  std::vector<std::string> listing = drive.Listing();
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& entry : listing) {
    // A dot in the path tells files from directories here: Quor and Quor/Data have none, while the
    // tables and the journal do. A case that lays out a file without a dot would have its name
    // checked but not its bytes.
    if (entry.find('.') != std::string::npos) files.emplace_back(entry, ReadFile(drive.root() + "/" + entry));
  }

  const ChildResult run = RunAgingReset(drive.root());

  ExpectErrorLogged(run, drive, GetParam().log_lines(drive.root()), GetParam().account);
  // The log goes into the expected listing, which is then sorted again because Listing() returns
  // its entries in order.
  listing.emplace_back(kErrorLog);
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(drive.Listing(), listing) << "the run must create no file but its log";
  for (const auto& [name, bytes] : files) {
    // An empty std::function tests false, so such a case compares the table with its old bytes.
    // Other files, the journal among them, must keep their bytes in any case.
    const bool table = name == kTablePath && GetParam().table_after;
    EXPECT_EQ(ReadFile(drive.root() + "/" + name), table ? GetParam().table_after() : bytes) << name;
  }
}

// Log lines shared by the cases where the table cannot be opened at all. The filename line has the
// bare name, while the full path appears in the cargo, which also repeats the OS code.
std::vector<std::string> OpenError(const std::string& os_code, const std::string& cargo) {
  return {"oError:genCode      : 21",         "oError:description  : Open error",
          "oError:operation    : DBUSEAREA",  "oError:filename     : VIDF06.DBF",
          "oError:osCode       : " + os_code, "oError:cargo        : {" + cargo + "}"};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRun,
    ::testing::Values(
        Failure{"TableMissing", [](const ScratchDrive& d) { d.MakeDirectory("Quor/Data"); },
                [](const std::string& root) {
                  return OpenError(
                      "2", "The table file " + root + "/Quor/Data/VIDF06.DBF does not exist, 2, File not found");
                }},
        Failure{"DataDirectoryMissing", [](const ScratchDrive& d) { d.MakeDirectory("Quor"); },
                [](const std::string& root) {
                  // Only Quor exists in this case, so the missing part is the directory and the
                  // code is 3, not the 2 of a missing file.
                  return OpenError("3", "The directory of the table file " + root +
                                            "/Quor/Data/VIDF06.DBF does not exist, 3, Path not found");
                }},
        Failure{"TwoTablesDifferingInCaseOnly",
                [](const ScratchDrive& d) {
                  // Neither name equals kTablePath, so the program finds both only by ignoring
                  // case. Both files are compared with their original bytes afterwards.
                  d.Put("Quor/Data/vidf06.dbf", Image(StandardJobTable(kDbase3)));
                  d.Put("Quor/Data/Vidf06.dbf", Image(StandardJobTable(kDbase3)));
                },
                [](const std::string& root) {
                  return OpenError("87",
                                   "Several files match " + root +
                                       "/Quor/Data/VIDF06.DBF when letter case is ignored: Vidf06.dbf, vidf06.dbf, 87, "
                                       "Table cannot be opened");
                }},
        Failure{"TruncatedTable", [](const ScratchDrive& d) { d.Put(kTablePath, Truncated()); },
                [](const std::string& root) {
                  // The sizes follow from the layout: 321 + 6 * 73 = 759 bytes promised, against
                  // 321 + 5 * 73 + 1 = 687 present, the last one being a byte after the records.
                  return std::vector<std::string>{
                      "oError:genCode      : 21", "oError:description  : Corruption detected",
                      "oError:cargo        : {" + root +
                          "/Quor/Data/VIDF06.DBF: not a readable table: it is truncated: the header promises 6 records "
                          "of 73 bytes after 321 header bytes (759 bytes), but the file has 687 bytes, 13, "
                          "Table file is damaged}"};
                }},
        // A table restored from a backup beside the journal of a killed run:
        // neither file is damaged, and a person chooses which goes on.
        Failure{"AJournalMadeForAnotherFile",
                [](const ScratchDrive& d) {
                  const std::string table = d.Put(kTablePath, Image(StandardJobTable(kDbase3)));
                  // The table has to be on the drive first, as its identity is read from the file
                  // itself. Raising the inode number by one is the only change, so the journal is
                  // refused for its identity and not for its content.
                  corvane::dbf::testing::TableIdentity other = corvane::dbf::testing::IdentityOf(table);
                  other.inode += 1;
                  const std::string bytes = ReadFile(table);
                  d.Put(std::string(kTablePath) + "-journal",
                        corvane::dbf::testing::JournalImage(bytes, other, {{{{0, bytes}}}}));
                },
                [](const std::string& root) {
                  const std::string table = root + "/" + kTablePath;
                  const std::string journal = table + "-journal";
                  // Read again after the run, so the message matches only if the table is still
                  // the same file, not a replacement under the same name.
                  const uint64_t inode = corvane::dbf::testing::IdentityOf(table).inode;
                  return std::vector<std::string>{
                      "oError:genCode      : 21", "oError:description  : Open error",
                      "oError:cargo        : {the journal " + journal + " was not made for the table " + table +
                          ": it was made for the file with inode number " + std::to_string(inode + 1) +
                          ", and the table is inode number " + std::to_string(inode) +
                          "; neither file was touched; the table may be half-written, and the journal holds what it "
                          "was before; move " +
                          journal +
                          " away to keep the table as it is, or put the journal to the table on purpose "
                          "with: dbf-journal apply --ignore-identity " +
                          journal + " " + table + ", 13, Journal refused, the table may be half-written}"};
                }},
        Failure{"NoFieldThirty", [](const ScratchDrive& d) { d.Put(kTablePath, Image(WithoutField("THIRTY"))); },
                [](const std::string&) {
                  // The missing field is noticed when the job reaches it, not at opening, which is
                  // why one record counts as changed.
                  return std::vector<std::string>{
                      "oError:genCode      : 23", "oError:description  : Field does not exist",
                      "oError:operation    : THIRTY", "oError:cargo        : The table VIDF06.DBF has no field THIRTY"};
                },
                WithoutThirtyAsLeft, "VIDF06.DBF: 1 record was changed and committed before the error"},
        Failure{"UnitsOfTypeC",
                [](const ScratchDrive& d) { d.Put(kTablePath, Image(WithUnitsAsText())); },
                [](const std::string&) {
                  // The comparison of UNITS fails on the first record, before any field is
                  // replaced, so the account says unchanged. The empty table_after below only
                  // holds the place before the account.
                  return std::vector<std::string>{"oError:genCode      : 22", "oError:operation    : <"};
                },
                {},
                "VIDF06.DBF: unchanged"},
        Failure{"GarbageInUnitsOfSecondRecord",
                [](const ScratchDrive& d) { d.Put(kTablePath, Image(WithGarbageInSecondUnits())); },
                [](const std::string& root) {
                  // The value is quoted with its padding: 1x is right-aligned in the five
                  // characters of UNITS, giving three leading spaces.
                  return std::vector<std::string>{
                      "oError:genCode      : 33", "oError:operation    : UNITS",
                      "oError:cargo        : " + root +
                          "/Quor/Data/VIDF06.DBF: field UNITS of record 2 holds \"   1x\", which is not a number"};
                },
                GarbageInSecondUnitsAsLeft, "VIDF06.DBF: 1 record was changed and committed before the error"}),
    CaseName());

}  // namespace
}  // namespace program_test
