// Journals cut short while they were made. At the journal's name, what a
// power cut can leave of one (nothing, zeros, a header that fails its
// checksum) is removed and the table opens; at the temporary name a journal
// is made under, a file the engine may have left is removed when the next
// journal is made, and anything else is kept and stops the write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
using testing::JournalImage;
using testing::PageOf;
using Code = Status::Code;

// Each test writes a clean table, plants a leftover at the journal's name or the temporary one,
// opens or changes the table, and compares status and file bytes. JournalCreationTest holds the
// paths and the original bytes; the two parameterised fixtures derive from it, and their cases
// supply lambdas that make the leftover, some out of the journal from Whole(). That journal
// carries the identity of the file at path_, so SetUp has to write the table first. With 400
// records the table is 13394 bytes, so its page at 4096 is a full one.
constexpr uint32_t kRecords = 400;

// The leading :: matters in this namespace: a bare testing finds corvane::dbf::testing, the
// support code, before GoogleTest's.
class JournalCreationTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(path_, original_); }

  Status Open(Table::Access access) {
    std::unique_ptr<Table> table;
    return Table::Open(path_, access, &table);
  }

  // A header page, then from offset 4096 one batch with the table's own page at 4096. Playing it
  // back would leave the table's bytes as they are.
  std::string Whole() {
    return JournalImage(original_, testing::IdentityOf(path_), {{{{4096, PageOf(original_, 4096)}}}});
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string journal_ = path_ + "-journal";
  std::string creation_ = journal_ + "-new";
  std::string original_ = testing::CleanTableWith(kRecords);
};

struct TornCase {
  const char* name;
  std::function<std::string(const std::string& whole)> journal;  // from a whole, hot journal
};

class TornCreationTest : public JournalCreationTest, public ::testing::WithParamInterface<TornCase> {};

TEST_P(TornCreationTest, IsNoJournalForAReaderAndIsRemovedByTheNextExclusiveOpen) {
  const std::string torn = GetParam().journal(Whole());
  WriteFile(journal_, torn);

  // The reader goes first, since the exclusive open removes the file. Its success shows that the
  // journal counts as none: a hot one refuses a reader, whereas the table's bytes would be the
  // same after a playback.
  Status read_only = Open(Table::Access::kReadOnly);
  EXPECT_TRUE(read_only.ok()) << read_only.message;
  EXPECT_EQ(ReadFile(journal_), torn) << "a reader removes nothing";

  Status exclusive = Open(Table::Access::kExclusive);
  EXPECT_TRUE(exclusive.ok()) << exclusive.message;
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
}

// Flips the lowest bit, which always changes the byte: 'x' (0x78) becomes 'y' (0x79). The offset
// has to be below bytes.size().
std::string WithByteFlipped(std::string bytes, size_t offset) {
  bytes[offset] = static_cast<char>(bytes[offset] ^ 1);
  return bytes;
}

// The whole journal is a header page and one batch, so substr(0, 4096) drops the batch, and the
// last byte belongs to the old page the batch holds. 425 zeros are less than a 512-byte sector;
// 512 zeros before 600 bytes of garbage show that a zero first sector is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, TornCreationTest,
    ::testing::Values(
        TornCase{"Empty", [](const std::string&) { return std::string(); }},
        // Its size reached the disk, its bytes did not.
        TornCase{"ZerosShorterThanASector", [](const std::string&) { return std::string(425, '\0'); }},
        TornCase{"ZeroPage", [](const std::string&) { return std::string(4096, '\0'); }},
        TornCase{"ZeroFirstSectorThenGarbage",
                 [](const std::string&) { return std::string(512, '\0') + std::string(600, 'x'); }},
        TornCase{"HeaderCutShort", [](const std::string& whole) { return whole.substr(0, 20); }},
        // Torn while the header's page was written, before any batch.
        TornCase{"HeaderFailingItsChecksum",
                 [](const std::string& whole) { return WithByteFlipped(whole.substr(0, 4096), 64 + 40); }},
        TornCase{"IdentityFailingTheChecksum",
                 [](const std::string& whole) { return WithByteFlipped(whole.substr(0, 4096), 40); }},
        TornCase{"ZeroFirstSectorOfAHeaderPage",
                 [](const std::string& whole) { return std::string(512, '\0') + whole.substr(512, 4096 - 512); }},
        TornCase{"HeaderWithoutABatch", [](const std::string& whole) { return whole.substr(0, 4096); }},
        TornCase{"BatchFailingItsChecksum",
                 [](const std::string& whole) { return WithByteFlipped(whole, whole.size() - 1); }}),
    CaseName());

TEST_F(JournalCreationTest, AFileInTheJournalsPlaceThatIsNotOneStaysAndStopsTheOpen) {
  // The first is 20 bytes long, as in HeaderCutShort, but lacks the format's leading mark; the
  // second has a nonzero byte inside its first sector; the third has just four of the mark's eight
  // bytes.
  for (const std::string& planted :
       {std::string("not a journal at all"), std::string(299, '\0') + "x", std::string("CVDB")}) {
    SCOPED_TRACE(planted.size());
    WriteFile(journal_, planted);
    for (Table::Access access : {Table::Access::kExclusive, Table::Access::kReadOnly}) {
      Status status = Open(access);
      EXPECT_EQ(status.code, Code::kJournalRefused);
      EXPECT_EQ(status.message, journal_ + " is in the way of the table's journal but is not one; move it away");
    }
    EXPECT_EQ(ReadFile(path_), original_);
    EXPECT_EQ(ReadFile(journal_), planted);
  }
}

// A file at the temporary name when the first change is written.
struct LeftoverCase {
  const char* name;
  // Acts on the disk where TornCase returns bytes, since a link or a FIFO is more than its bytes;
  // void, as the ASSERT_EQ in some cases requires.
  std::function<void(const std::string& creation, const std::string& whole)> plant;
  bool removed;
  bool needs_root = false;
};

class LeftoverTest : public JournalCreationTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, IsRemovedOnlyWhenTheEngineCanHaveLeftIt) {
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  GetParam().plant(creation_, Whole());
  // symlink_status looks at the link itself, so SymbolicLink is not regular though its target is.
  // The FIFO is not read either, as opening one can block until a writer comes.
  const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(creation_));
  const std::string planted = regular ? ReadFile(creation_) : "";

  std::unique_ptr<Table> table;
  Status spill;
  testing::OpenAndSpill(path_, &table, &spill);
  ASSERT_NE(table, nullptr) << spill.message;

  if (GetParam().removed) {
    ASSERT_TRUE(spill.ok()) << spill.message;
    EXPECT_TRUE(Exists(journal_));
    EXPECT_FALSE(Exists(creation_));
    ASSERT_TRUE(table->Close().ok());
    EXPECT_NE(ReadFile(path_), original_);
  } else {
    EXPECT_EQ(spill.code, Code::kWriteFailed) << spill.message;
    EXPECT_EQ(spill.message, "cannot create the journal " + creation_ + ": File exists");
    table.reset();
    EXPECT_EQ(ReadFile(path_), original_);
    EXPECT_TRUE(Exists(creation_));
    if (regular) {
      EXPECT_EQ(ReadFile(creation_), planted);
    }
  }
}

void Plant(const std::string& path, const std::string& bytes) { WriteFile(path, bytes); }

// For bytes that are neither zeros nor a journal the size decides: 4096 bytes of garbage, one
// header page, are removed and 4097 are kept, while 9000 zeros go.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftoverTest,
    ::testing::Values(
        LeftoverCase{"Empty", [](const std::string& at, const std::string&) { Plant(at, ""); }, true},
        LeftoverCase{"Zeros", [](const std::string& at, const std::string&) { Plant(at, std::string(9000, '\0')); },
                     true},
        LeftoverCase{"AWholeJournal", [](const std::string& at, const std::string& whole) { Plant(at, whole); }, true},
        // A power cut in the middle of the header's write: its page is garbage.
        LeftoverCase{"GarbageInTheHeadersPage",
                     [](const std::string& at, const std::string&) { Plant(at, std::string(4096, '\xA5')); }, true},
        LeftoverCase{"SomethingLarger",
                     [](const std::string& at, const std::string&) { Plant(at, std::string(4097, 'x')); }, false},
        LeftoverCase{"SymbolicLink",
                     [](const std::string& at, const std::string&) {
                       // The target is an empty regular file, which by itself would be removed as
                       // in Empty; being a link is what keeps it.
                       Plant(at + ".target", "");
                       std::filesystem::create_symlink(at + ".target", at);
                     },
                     false},
        LeftoverCase{
            "Fifo", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, false},
        LeftoverCase{"AnotherUsersFile",
                     [](const std::string& at, const std::string&) {
                       Plant(at, "");
                       ASSERT_EQ(::chown(at.c_str(), 4242, 4343), 0);
                     },
                     false, true}),
    CaseName());

}  // namespace
}  // namespace corvane::dbf
