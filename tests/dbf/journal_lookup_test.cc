// The table and its journal are found by one rule: every name beside the
// table equal, ignoring letter case, to the table's name as found on disk
// plus "-journal" or "-journal-new" may be its journal. One is played back
// (or refused), never passed over; two or more are refused naming all of
// them, even when one matches exactly, and nothing is touched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "clean_table.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "journal_image.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using testing::PageOf;
using testing::RecordStart;
using Code = Status::Code;

constexpr uint32_t kRecords = 400;

struct LookupCase {
  const char* name;
  const char* table;                  // its name on disk
  std::vector<std::string> journals;  // names beside it, each a hot journal made for it
};

class JournalLookupTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  Status Open(Table::Access access) {
    std::unique_ptr<Table> table;
    return Table::Open(path_, access, &table);
  }

  ScratchDir dir_;
  std::string path_ = dir_.File(GetParam().table);
  std::string original_ = testing::CleanTableWith(kRecords);
};

TEST_P(JournalLookupTest, OneIsPlayedBackAndSeveralAreRefusedNamingEveryOne) {
  std::string crashed = original_;
  crashed[RecordStart(130) + 10] = '9';  // half reset when the job was killed
  WriteFile(path_, crashed);
  const std::string journal =
      testing::JournalImage(original_, testing::IdentityOf(path_), {{{{4096, PageOf(original_, 4096)}}}});
  std::string names;
  for (const std::string& name : GetParam().journals) {
    WriteFile(dir_.File(name), journal);
    names += (names.empty() ? "" : ", ") + dir_.File(name);
  }

  Status reader = Open(Table::Access::kReadOnly);
  EXPECT_EQ(reader.code, Code::kJournalRefused) << "a reader never sees half a transaction";
  EXPECT_EQ(ReadFile(path_), crashed);
  Status status = Open(Table::Access::kExclusive);
  if (GetParam().journals.size() == 1) {
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(ReadFile(path_), original_);
    EXPECT_FALSE(Exists(dir_.File(GetParam().journals.front())));
    return;
  }
  EXPECT_EQ(status.code, Code::kJournalRefused);
  EXPECT_EQ(status.message, "several files may be the journal of " + path_ + ": " + names +
                                "; none is played back and the table is not touched; move away every one that does "
                                "not belong to it");
  EXPECT_EQ(ReadFile(path_), crashed);
  for (const std::string& name : GetParam().journals) EXPECT_EQ(ReadFile(dir_.File(name)), journal) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalLookupTest,
    ::testing::Values(
        // Killed as vidf06.dbf, renamed VIDF06.DBF before the next run.
        LookupCase{"ALowerCaseJournalBesideAnUpperCaseTable", "VIDF06.DBF", {"vidf06.dbf-journal"}},
        LookupCase{"AnUpperCaseJournalBesideALowerCaseTable", "vidf06.dbf", {"VIDF06.DBF-journal"}},
        LookupCase{"AJournalOfMixedCase", "VIDF06.DBF", {"Vidf06.Dbf-JOURNAL"}},
        // Renamed by someone to the name a journal is made under.
        LookupCase{"AHotJournalUnderTheTemporaryName", "VIDF06.DBF", {"vidf06.dbf-journal-new"}},
        LookupCase{"TwoJournalsOneMatchingExactly", "VIDF06.DBF", {"VIDF06.DBF-journal", "vidf06.dbf-journal"}},
        LookupCase{
            "AJournalAndOneUnderTheTemporaryName", "VIDF06.DBF", {"VIDF06.DBF-journal", "VIDF06.DBF-journal-new"}}),
    CaseName());

}  // namespace
}  // namespace corvane::dbf
