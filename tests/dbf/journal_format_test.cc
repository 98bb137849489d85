// Journals of the earlier formats, left by runs of the builds that wrote
// them killed in mid-job (fixtures/make-fixtures), recovered by this engine
// with every check their format allows: format 3 names its table file,
// format 2 names none, so it is played back only where the table's header
// is readable and agrees, or the journal holds the header page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case_name.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "journal_image.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// What happened to the table after the crash.
enum class AfterTheCrash { kAsLeft, kHeaderGarbage, kHeaderDiffers };

struct FormatCase {
  const char* name;
  int format;
  AfterTheCrash table;
  bool journal_names_the_copy;  // format 3: as if made for the file the test opens
  const char* refusal;          // nullptr: recovered
};

class EarlierFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EarlierFormatTest, IsRecoveredOrRefusedAsItsFormatAllows) {
  const FormatCase& c = GetParam();
  const std::string fixture = std::string(JOURNAL_FIXTURES) + "/format-" + std::to_string(c.format) + "/VIDF06.DBF";
  const std::string before = ReadFile(fixture + ".before");
  std::string table = ReadFile(fixture);
  std::string journal = ReadFile(fixture + "-journal");
  ASSERT_EQ(journal[8], c.format) << "the fixture is of its format";
  ASSERT_NE(table, before) << "the crash left records written";
  if (c.table == AfterTheCrash::kHeaderGarbage) table[0] = 0x01;  // no version this engine reads
  if (c.table == AfterTheCrash::kHeaderDiffers) table[32] = 'K';  // the first field's name

  ScratchDir dir;
  const std::string path = dir.File("VIDF06.DBF");
  WriteFile(path, table);
  if (c.journal_names_the_copy) journal = testing::WithIdentity(journal, testing::IdentityOf(path));
  WriteFile(path + "-journal", journal);

  std::unique_ptr<Table> opened;
  const Status status = Table::Open(path, Table::Access::kExclusive, &opened);
  if (c.refusal == nullptr) {
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(Exists(path + "-journal"));
  } else {
    EXPECT_EQ(status.code, Status::Code::kJournalRefused);
    EXPECT_NE(status.message.find(c.refusal), std::string::npos) << status.message;
    EXPECT_EQ(ReadFile(path), table);
    EXPECT_EQ(ReadFile(path + "-journal"), journal);
  }
}

constexpr const char* kDiffers = "the table's header differs from the one the journal records";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EarlierFormatTest,
    ::testing::Values(
        FormatCase{"Format2WithItsHeader", 2, AfterTheCrash::kAsLeft, false, nullptr},
        FormatCase{"Format2HoldingTheHeaderPageOverGarbage", 2, AfterTheCrash::kHeaderGarbage, false, nullptr},
        FormatCase{"Format2WhereTheHeaderDiffers", 2, AfterTheCrash::kHeaderDiffers, false, kDiffers},
        FormatCase{"Format3OnAnotherFile", 3, AfterTheCrash::kAsLeft, false, "made for the file with inode number"},
        FormatCase{"Format3OnItsFile", 3, AfterTheCrash::kAsLeft, true, nullptr},
        FormatCase{"Format3OnItsFileOverGarbage", 3, AfterTheCrash::kHeaderGarbage, true, nullptr},
        FormatCase{"Format3WhereTheHeaderDiffers", 3, AfterTheCrash::kHeaderDiffers, true, kDiffers}),
    CaseName());

}  // namespace
}  // namespace corvane::dbf
