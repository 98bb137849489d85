// dbf-journal, the administrator's tool: `show` prints what a journal
// holds and what fails its checks; `apply` plays one back into a table with
// the engine's recovery and removes it, refusing what the engine refuses;
// --ignore-identity lifts the check of the table file's identity alone,
// never those of size or layout. Options it does not know are refused with
// exit code 2, and nothing after "--" is taken for one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "clean_table.h"
#include "file_contents.h"
#include "journal_image.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using testing::IdentityOf;
using testing::JournalImage;
using testing::PageOf;
using testing::RecordStart;

constexpr uint32_t kRecords = 400;

// The table as a killed run left it, record 130 half reset.
std::string HalfReset(std::string table) {
  table[RecordStart(130) + 10] = '9';
  return table;
}

struct ToolCase {
  const char* name;
  // Arguments, with "J" standing for the journal's path and "T" for the table's.
  std::vector<std::string> args;
  // The journal to plant, for the crashed table at `table_path` whose
  // original bytes are `original`; "" plants none.
  std::function<std::string(const std::string& table_path, const std::string& original)> journal;
  int exit_code;
  std::string says;      // in what it prints, on standard output or error
  bool applied = false;  // the table is back as it was and the journal gone
};

class JournalToolTest : public ::testing::TestWithParam<ToolCase> {
 protected:
  ScratchDir dir_;
  std::string table_ = dir_.File("VIDF06.DBF");
  // Moved away beside it, as the refusal advised.
  std::string journal_ = dir_.File("VIDF06.DBF-journal.saved");
  std::string original_ = testing::CleanTableWith(kRecords);
};

TEST_P(JournalToolTest, DoesWhatItIsToldAndRefusesTheRest) {
  const ToolCase& c = GetParam();
  const std::string crashed = HalfReset(original_);
  WriteFile(table_, crashed);
  const std::string journal = c.journal(table_, original_);
  if (!journal.empty()) WriteFile(journal_, journal);
  std::vector<std::string> argv = {DBF_JOURNAL_TOOL};
  for (const std::string& arg : c.args) argv.push_back(arg == "J" ? journal_ : arg == "T" ? table_ : arg);

  const ChildResult run = RunChild({.argv = argv});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
  EXPECT_EQ(ReadFile(table_), c.applied ? original_ : crashed);
  if (!journal.empty()) {
    EXPECT_EQ(Exists(journal_), !c.applied);
    if (!c.applied) {
      EXPECT_EQ(ReadFile(journal_), journal);
    }
  }
}

std::string Hot(const std::string& original, const testing::TableIdentity& identity) {
  return JournalImage(original, identity, {{{{4096, PageOf(original, 4096)}}}});
}

// A journal made for the table before it was restored as another file.
std::string ForAnotherFile(const std::string& path, const std::string& original) {
  testing::TableIdentity other = IdentityOf(path);
  other.inode += 1;
  return Hot(original, other);
}

std::string ForTheTable(const std::string& path, const std::string& original) {
  return Hot(original, IdentityOf(path));
}

std::string None(const std::string&, const std::string&) { return ""; }

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalToolTest,
    ::testing::Values(
        ToolCase{"ShowsAGoodJournal",
                 {"show", "J"},
                 ForTheTable,
                 0,
                 "format: 4\nnonce: 24301\ntable size: 13394 bytes\npage size: 4096 bytes\n"
                 "recorded table header: 193 bytes\n"},
        ToolCase{"ShowsItsBatchesAndPages",
                 {"show", "J"},
                 ForTheTable,
                 0,
                 "header checksum: good\nbatch at offset 4096: 1 entries, 4112 bytes, sealed\n"
                 "  pages at 4096, 4096 bytes\nchecks: passed; it holds 1 sealed batches to play back"},
        ToolCase{"ShowsWhatFailsItsChecks",
                 {"show", "J"},
                 [](const std::string& path, const std::string& original) {
                   std::string journal = ForTheTable(path, original);
                   journal[64 + 40] = static_cast<char>(journal[64 + 40] ^ 0x10);
                   return journal;
                 },
                 0,
                 "header checksum: its header fails its checksum\nbatch at offset 4096: 1 entries, 4112 bytes, "
                 "sealed\n  pages at 4096, 4096 bytes\nchecks: fails: the journal "},
        ToolCase{"AppliesAJournalMadeForTheTable", {"apply", "J", "T"}, ForTheTable, 0, "was played back into", true},
        ToolCase{
            "RefusesAJournalMadeForAnotherFile", {"apply", "J", "T"}, ForAnotherFile, 1, "was not made for the table"},
        ToolCase{"AppliesItWhenToldToIgnoreTheIdentity",
                 {"apply", "--ignore-identity", "J", "T"},
                 ForAnotherFile,
                 0,
                 "was played back into",
                 true},
        ToolCase{"NeverIgnoresTheSize",
                 {"apply", "--ignore-identity", "J", "T"},
                 [](const std::string& path, const std::string&) {
                   return Hot(testing::CleanTableWith(kRecords + 1), IdentityOf(path));
                 },
                 1,
                 "it was made for a table of 13427 bytes, and the table has 13394"},
        ToolCase{"NeverIgnoresTheLayout",
                 {"apply", "--ignore-identity", "J", "T"},
                 [](const std::string& path, const std::string& original) {
                   std::string fewer = original;
                   testing::PutU32(&fewer, 4, kRecords - 1);
                   return Hot(fewer, IdentityOf(path));
                 },
                 1,
                 "the table's header differs from the one the journal records in the record count"},
        ToolCase{"RefusesWhileTheTableHasAJournalOfItsOwn",
                 {"apply", "J", "T"},
                 [](const std::string& path, const std::string& original) {
                   WriteFile(path + "-journal", ForTheTable(path, original));
                   return ForTheTable(path, original);
                 },
                 1,
                 "has a journal of its own"},
        ToolCase{"AnswersHelp",
                 {"--help"},
                 None,
                 0,
                 "usage: dbf-journal show [--] JOURNAL\n"
                 "       dbf-journal apply [--ignore-identity] [--] JOURNAL TABLE\n"},
        ToolCase{"RefusesAnUnknownOption", {"show", "--verbose", "J"}, ForTheTable, 2, "unknown option '--verbose'"},
        ToolCase{"RefusesADashForAPath", {"show", "-"}, None, 2, "unknown option '-'"},
        ToolCase{"TakesNothingAfterTwoDashesForAnOption", {"show", "--", "-J"}, None, 1, "cannot open the journal -J"},
        ToolCase{"TakesItsOwnFlagAfterTwoDashesForAPath",
                 {"apply", "--", "--ignore-identity", "T"},
                 None,
                 1,
                 "cannot open the journal --ignore-identity"},
        ToolCase{"RefusesTheIdentityFlagWithShow",
                 {"show", "--ignore-identity", "J"},
                 ForTheTable,
                 2,
                 "--ignore-identity goes with apply only"},
        ToolCase{"RefusesAnApplyWithoutATable", {"apply", "J"}, ForTheTable, 2, "apply takes a journal and a table"},
        ToolCase{"RefusesAnUnknownCommand", {"mend", "J"}, ForTheTable, 2, "unknown command mend"}),
    CaseName());

}  // namespace
}  // namespace corvane::dbf
