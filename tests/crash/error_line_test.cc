// The line on standard error, exactly, for the failures an administrator
// meets: the cause first, then the headline fields, unwrapped; after the
// notice, what the exit procedure left of the table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "program_runs.h"

namespace crash_test {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The sample table's first records; the fourth is the last one live.
constexpr uint32_t kRecords = 5;
// Counted from the record's first byte, which in a DBF file is the deletion mark and not the first
// field.
constexpr size_t kUnitsOffset = 29;  // in a record of the sample table
// A replacement text must have exactly this length; any other would shift the records behind it.
constexpr size_t kUnitsLength = 8;

// The byte position of a field in the file image. It reads the header's own lengths, two
// little-endian 16-bit numbers at 8 and 10, so it follows the table if its layout grows. Records
// count from 1: record 4 starts three record lengths after the header.
size_t RecordAt(const std::string& table, uint32_t recno, size_t offset) {
  // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would turn
  // negative and spoil the sum.
  const uint32_t header_length =
      static_cast<unsigned char>(table[8]) | static_cast<uint32_t>(static_cast<unsigned char>(table[9])) << 8;
  const uint32_t record_length =
      static_cast<unsigned char>(table[10]) | static_cast<uint32_t>(static_cast<unsigned char>(table[11])) << 8;
  return header_length + size_t{recno - 1} * record_length + offset;
}

// Works on its own copy of the table. The text has to fill the 8 bytes of the field, as "SECRET12"
// does.
std::string WithUnitsOfRecord4(std::string table, const std::string& text) {
  table.replace(RecordAt(table, 4, kUnitsOffset), kUnitsLength, text);
  return table;
}

// The last aging field named ONE_TWENTY: the job resets the first record
// but for it, and stops there.
std::string WithLastAgingFieldMisnamed(std::string table) {
  // The explicit length 10 takes the NUL into the search string. Names have 11 bytes in a DBF
  // header, so the Y replaces the first NUL, the last byte still ends the name, and nothing moves.
  const size_t at = table.find(std::string("ONE_TWENT\0", 10));
  table.replace(at, 10, "ONE_TWENTY");
  return table;
}

// UNITS N(8,7): room for the decimals and the point, none for a digit before it.
std::string WithUnitsOfSevenDecimals(std::string table) {
  // The NUL in the search keeps a longer name that begins with UNITS from matching. In a field
  // descriptor byte 16 is the width and byte 17 the decimals, so the width stays 8.
  const size_t descriptor = table.find(std::string("UNITS\0", 6));
  table[descriptor + 17] = 7;
  return table;
}

// The notice ends without a line feed; the account of the table begins a line.
const char kNotice[] = "\n\rError log was written to the file KVTERROR.LOG";

// One failure and the exact text it must produce. The expected text is a function because the
// scratch drive's path is known only once the test runs.
struct LineCase {
  const char* name;
  // The table placed on the drive; empty: none.
  std::function<std::string()> table;
  // Handed to RunWithFaults as they are. The last number in a value is the errno to report: 13 is
  // "Permission denied", 28 "No space left on device", 5 "Input/output error".
  std::map<std::string, std::string> faults;
  // Whether a HeldTable keeps hold of the table for the whole run.
  bool table_held = false;
  // Standard error, given the drive's root.
  std::function<std::string(const std::string&)> err;
};

class ErrorLineTest : public ::testing::TestWithParam<LineCase> {};

// Builds the drive, runs the program once and compares all of standard error, so that one extra or
// missing byte fails. Each case here must end with exit code 1.
TEST_P(ErrorLineTest, SaysTheCauseFirstAndWhatBecameOfTheTable) {
  ScratchDrive drive;
  drive.MakeDirectory("Quor/Data");
  // An empty function counts as false, so no file is made; the directory exists all the same, and
  // only the table is missing.
  if (GetParam().table) drive.Put(kTablePath, GetParam().table());
  test_support::ChildResult run;
  {
    // The hold starts after the table is on the drive and lasts until the program has ended;
    // leaving the block releases it, before the drive itself goes away.
    std::unique_ptr<errors_test::HeldTable> held;
    if (GetParam().table_held) held = std::make_unique<errors_test::HeldTable>(drive.root());
    run = RunWithFaults(drive.root(), GetParam().faults);
  }

  // Checked first, since the exit code and output of a run that was cut off would only mislead.
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, GetParam().err(drive.root()));
}

std::string Table(const std::string& root) { return root + "/Quor/Data/VIDF06.DBF"; }
// The end of the error line, before the notice.
std::string LogIs(const std::string& root) { return "; the log is " + root + "/KVTERROR.LOG\n"; }

// Each text runs in the same order: cause, headline fields, log path, notice. An account of the
// table follows only in the first five cases; in the last three the table could not be opened, so
// there is nothing to tell.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLineTest,
    ::testing::Values(
        LineCase{"DataDirectoryNotWritable",
                 [] { return SampleTable(kRecords); },
                 {{"CORVANE_FAULT_FAIL", "open:-journal-new:1+:13"}},
                 false,
                 [](const std::string& root) {
                   // Two error numbers meet here: the cause words the Linux errno 13, while the
                   // headline gives its Windows counterpart, 5, "Access is denied."
                   return "aging-reset: cannot create the journal " + Table(root) +
                          "-journal-new: Permission denied; Error DBFNTX/1011; Description : Write error; "
                          "File : VIDF06.DBF; Operation : DBCOMMIT; Thread ID : 1; Operating system error : 5; "
                          "Access is denied." +
                          LogIs(root) + kNotice +
                          "\naging-reset: VIDF06.DBF: unchanged: its changes were rolled back\n";
                 }},
        LineCase{"DiskFull",
                 [] { return SampleTable(kRecords); },
                 {{"CORVANE_FAULT_FAIL", "pwrite:-journal-new:1+:28"}},
                 false,
                 [](const std::string& root) {
                   // Again both systems' numbers: errno 28 in the cause, Windows error 112 in the
                   // headline.
                   return "aging-reset: cannot write the journal " + Table(root) +
                          "-journal-new: No space left on device; Error DBFNTX/1011; Description : Write error; "
                          "File : VIDF06.DBF; Operation : DBCOMMIT; Thread ID : 1; Operating system error : 112; "
                          "There is not enough space on the disk." +
                          LogIs(root) + kNotice +
                          "\naging-reset: VIDF06.DBF: unchanged: its changes were rolled back\n";
                 }},
        // The journal is gone, its removal only not proven durable: committed.
        LineCase{"JournalRemovalNotDurable",
                 [] { return SampleTable(kRecords); },
                 {{"CORVANE_FAULT_FAIL", "fsync:Data:2+:5"}},
                 false,
                 [](const std::string& root) {
                   // Here 5 is the Linux errno, shown as Windows error 29; it is not the Windows 5
                   // of the first case.
                   return "aging-reset: cannot make the removal of the journal " + Table(root) +
                          "-journal durable: Input/output error; Error DBFNTX/1011; Description : Commit error; "
                          "File : VIDF06.DBF; Operation : DBCOMMIT; Thread ID : 1; Operating system error : 29; "
                          "The system cannot write to the specified device." +
                          LogIs(root) + kNotice + "\naging-reset: VIDF06.DBF: all its changes were committed\n";
                 }},
        LineCase{"BadUnits",
                 [] { return WithUnitsOfRecord4(SampleTable(kRecords), "SECRET12"); },
                 {},
                 false,
                 [](const std::string& root) {
                   // Record 4 is the bad one, so records 1 to 3 are already committed, hence the 3
                   // at the end. No system call failed, so the headline has no operating system
                   // error.
                   return "aging-reset: " + Table(root) +
                          ": field UNITS of record 4 holds \"SECRET12\", which is not a number; Error DBFNTX/1020; "
                          "Description : Field holds no valid number; File : VIDF06.DBF; Operation : UNITS; "
                          "Thread ID : 1" +
                          LogIs(root) + kNotice +
                          "\naging-reset: VIDF06.DBF: 3 records were changed and committed before the error\n";
                 }},
        LineCase{"MissingField",
                 [] { return WithLastAgingFieldMisnamed(SampleTable(kRecords)); },
                 {},
                 false,
                 [](const std::string& root) {
                   // The name asked for is the one with nine letters, not the misspelt one in the
                   // table. The count is 1, and the wording follows it: "1 record was", not
                   // "records were".
                   return "aging-reset: The table VIDF06.DBF has no field ONE_TWENT; Error DBFNTX/1003; "
                          "Description : Field does not exist; File : VIDF06.DBF; Operation : ONE_TWENT; "
                          "Thread ID : 1" +
                          LogIs(root) + kNotice +
                          "\naging-reset: VIDF06.DBF: 1 record was changed and committed before the error\n";
                 }},
        LineCase{"UnsupportedFieldLayout",
                 [] { return WithUnitsOfSevenDecimals(SampleTable(kRecords)); },
                 {},
                 false,
                 [](const std::string& root) {
                   // Seven decimals and the point use up all 8 bytes. The table is refused on
                   // opening, before a record is read.
                   return "aging-reset: " + Table(root) +
                          ": field UNITS: 7 decimals in a width of 8; Error DBFNTX/1001; Description : Unsupported "
                          "table format; File : VIDF06.DBF; Operation : DBUSEAREA; Thread ID : 1; Table format is "
                          "not supported" +
                          LogIs(root) + kNotice;
                 }},
        LineCase{"TableHeldByAnotherProgram",
                 [] { return SampleTable(kRecords); },
                 {},
                 true,
                 [](const std::string& root) {
                   // The message comes from a shared constant, so its wording is kept in one
                   // place.
                   return std::string("aging-reset: ") + errors_test::kHeldTableMessage + LogIs(root) + kNotice;
                 }},
        LineCase{"TableMissing",
                 {},
                 {},
                 false,
                 [](const std::string& root) {
                   return "aging-reset: The table file " + Table(root) +
                          " does not exist; Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; "
                          "Operation : DBUSEAREA; Thread ID : 1; File not found; Operating system error : 2; "
                          "The system cannot find the file specified." +
                          LogIs(root) + kNotice;
                 }}),
    test_support::CaseName());

// A drive, and so a working directory, whose name would retitle a
// terminal, and a disk on which no log takes a byte: the line names the
// directory escaped, never raw.
TEST(UnwritableLogTest, TheLineNamesTheDirectoryEscapedAndTheFullDisk) {
  ScratchDrive drive;
  // ESC ] 0 ; up to BEL is the sequence that sets a terminal's title. The leading slash lets the
  // name be appended to the drive's root; substr(1) takes it off where a relative path is wanted.
  const std::string raw = "/\x1B]0;owned\x07";
  drive.MakeDirectory(raw.substr(1) + "/Quor/Data");
  const std::string root = drive.root() + raw;
  // The doubled backslashes make the four visible characters \x1B out of the one ESC byte, and the
  // same for BEL.
  const std::string shown = drive.root() + "/\\x1B]0;owned\\x07";

  // The run gets the oddly named directory as its root, not the drive's. The pattern * is not tied
  // to one file, so the log's writes fail too.
  const test_support::ChildResult run = RunWithFaults(root, {{"CORVANE_FAULT_FAIL", "pwrite:*:1+:28"}});

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  // With no log written there is neither a log path nor a notice: the reason why the log failed
  // ends the line instead.
  EXPECT_EQ(run.err, "\naging-reset: The table file " + shown +
                         "/Quor/Data/VIDF06.DBF does not exist; Error DBFNTX/1001; Description : Open error; "
                         "File : VIDF06.DBF; Operation : DBUSEAREA; Thread ID : 1; File not found; Operating system "
                         "error : 2; The system cannot find the file specified.; cannot write an error log in " +
                         shown + ": No space left on device\n");
  // The listing holds the raw name, so the escaping concerns only what is printed. Just the three
  // directories may be there.
  EXPECT_EQ(drive.Listing(),
            (std::vector<std::string>{raw.substr(1), raw.substr(1) + "/Quor", raw.substr(1) + "/Quor/Data"}))
      << "no empty log is left";
}

}  // namespace
}  // namespace crash_test
