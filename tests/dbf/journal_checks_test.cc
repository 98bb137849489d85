// Journals planted beside a table: one made of whole old pages is played
// back, even over garbage; every other one is refused with an open error
// naming it, and the table and the journal stay byte for byte as they were.
// Journals the engine makes take the table's access and follow no link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
using testing::JournalBatch;
using testing::JournalImage;
using testing::PageOf;
using testing::RecordStart;
using testing::TableIdentity;
using testing::WriteZeroPagesJournal;
using Code = Status::Code;

// Expected texts below spell out numbers that follow from this count, such as 13394 and the offset
// 226 of record 2, so a change here means changing them too. The last piece starts at 12288 and
// has 1106 bytes.
constexpr uint32_t kRecords = 400;  // 13,394 bytes: three whole pages and a piece
// The number also stands in the refusal text expected of the AnotherOwner case. Giving files to
// these ids takes root, so the tests that use them check for it first.
constexpr uint32_t kOtherUser = 4242;
constexpr uint32_t kOtherGroup = 4343;

class PlantedJournalTest : public ::testing::Test {
 protected:
  Status Open(Table::Access access) {
    std::unique_ptr<Table> table;
    // The table is let go on return, so callers get the status alone and then read the files with
    // no table open on them.
    return Table::Open(path_, access, &table);
  }

  // A journal of the current format for the table file as it is now.
  std::string Planted(const std::vector<JournalBatch>& batches) {
    // The identity is read from disk at the time of the call, so the table file must be written
    // first. The layout comes from original_, not from the file, so a table whose header is
    // garbage still gets a journal that describes the sound one.
    return JournalImage(original_, testing::IdentityOf(path_), batches);
  }

  // The order of these members matters: the paths are built from dir_ and original_ is built once
  // per test, before its body runs.
  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string journal_ = path_ + "-journal";
  std::string original_ = testing::CleanTableWith(kRecords);
};

TEST_F(PlantedJournalTest, WholeOldPagesArePlayedBackOverGarbage) {
  // A power cut while the header date and page 1 were being written: both
  // pages came back as garbage, the header included.
  std::string crashed = original_;
  // Bytes 1, 8, 15 and so on: 7 is odd, so all 256 values come up before the run repeats, and the
  // two pages hold nothing that passes for a header.
  for (size_t i = 0; i < 2 * 4096; ++i) crashed[i] = static_cast<char>(i * 7 + 1);
  WriteFile(path_, crashed);
  WriteFile(journal_, Planted({{{{0, PageOf(original_, 0)}, {4096, PageOf(original_, 4096)}}}}));

  Status status = Open(Table::Access::kExclusive);
  ASSERT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
}

TEST_F(PlantedJournalTest, ALaterBatchIsPlayedBeforeAnEarlierOne) {
  std::string crashed = original_;
  // Record 130 starts at 193 + 129 * 33 = 4450, so the changed byte 4460 lies in the page at 4096,
  // the one both batches save.
  crashed[RecordStart(130) + 10] = '9';
  std::string between = crashed;
  between[RecordStart(130) + 10] = '8';
  WriteFile(path_, crashed);
  // The first batch saved the original page, the second the page as the
  // first spill had left it: the original must win.
  WriteFile(journal_, Planted({{{{4096, PageOf(original_, 4096)}}}, {{{4096, PageOf(between, 4096)}}}}));
  ASSERT_TRUE(Open(Table::Access::kExclusive).ok());
  // The byte tells the order of play: first to last would leave '8' from the second batch, and no
  // play at all would leave '9'.
  EXPECT_EQ(ReadFile(path_), original_);
}

// The peak resident memory (VmHWM) of this process in KiB, or -1.
long PeakKib() {
  // If the file cannot be opened the loop does not run, and the result is -1 just as when the line
  // is not there.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Six characters are the length of the label; stol skips the blanks after it and stops at the
    // unit.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

TEST_F(PlantedJournalTest, AGibibyteBatchIsCheckedAndPlayedBackInBoundedMemory) {
  // A 2.7 MB table: the clean table with zeros after its end-of-file mark.
  std::string large = testing::CleanTableWith(kRecords) + std::string(2'700'000, '\0');
  WriteFile(path_, large);
  // The records and their end mark take 13394 bytes, so 16384 is the first page boundary past
  // them. From there on the table is all zeros, and zero pages played back there leave it as it
  // was.
  const uint64_t past_the_records = 4 * 4096;
  // 16 bytes of entry head and the rest of the table: 16 + 2713394 - 16384 = 2697026. The division
  // below gives 398 such entries, 1073416348 bytes in all, just under a gibibyte.
  const uint64_t entry = 16 + large.size() - past_the_records;
  WriteZeroPagesJournal(journal_, large, testing::IdentityOf(path_), past_the_records,
                        static_cast<uint32_t>((uint64_t{1} << 30) / entry));
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the peak starts again from what is resident now
    // The stream buffers what is written, so a refusal by the kernel shows only at the flush. The
    // skip must come before the measurement, since an old, higher peak would hide any growth.
    if (!reset.flush() || PeakKib() < 0) GTEST_SKIP() << "the peak resident memory cannot be reset here";
  }
  const long before = PeakKib();

  Status status = Open(Table::Access::kExclusive);
  ASSERT_TRUE(status.ok()) << status.message;
  // Measured before the table is read back, so the test's own copy does not count. The limit of 64
  // MiB leaves room for a whole entry of 2.7 MB, but is a sixteenth of what holding the batch
  // would take.
  EXPECT_LT(PeakKib() - before, 64 * 1024) << "KiB more at the peak while the batch was played back";
  EXPECT_EQ(ReadFile(path_), large);
  EXPECT_FALSE(Exists(journal_));
}

struct PlantedCase {
  const char* name;
  // Compared as part of the whole message, so it must match the engine's wording to the letter.
  std::string reason;  // in the refusal
  // Of the current format, for the table file `identity` names.
  std::function<std::string(const std::string& table, const TableIdentity& identity)> journal;
  // Done after the journal is in place, with its path.
  std::function<void(const std::string&)> arrange = [](const std::string&) {};
  // Last, after a member with a default, so that a case which needs neither can leave both out.
  bool needs_root = false;
};

class RefusedJournalTest : public PlantedJournalTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(RefusedJournalTest, IsRefusedNamingItAndNothingIsWrittenOrRemoved) {
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  WriteFile(path_, original_);
  // The table must be in place by now, since its identity goes into the journal: a journal for
  // another file would be refused for that and not for the reason under test.
  const std::string planted = GetParam().journal(original_, testing::IdentityOf(path_));
  WriteFile(journal_, planted);
  // Runs after the write because it may move, replace or give away the journal. An ASSERT that
  // fails inside it leaves only that function, and the test goes on.
  GetParam().arrange(journal_);

  // Both opens meet the same files, so the second also shows that the first refusal left the
  // journal where it was.
  for (Table::Access access : {Table::Access::kExclusive, Table::Access::kReadOnly}) {
    Status status = Open(access);
    EXPECT_EQ(status.code, Code::kJournalRefused) << status.message;
    EXPECT_EQ(status.message, "the journal " + journal_ + " is refused: " + GetParam().reason +
                                  "; it is kept and the table is not touched; dbf-journal show " + journal_ +
                                  " tells what it holds");
  }
  EXPECT_EQ(ReadFile(path_), original_);
  // This check follows links: in the SymbolicLink case it finds the moved journal behind the link,
  // and the bytes are compared through it.
  if (std::filesystem::is_regular_file(journal_)) {
    EXPECT_EQ(ReadFile(journal_), planted);
  } else {
    EXPECT_TRUE(Exists(journal_));  // a FIFO: reading it here would wait for a writer
  }
}

std::string PageZeroWith(const std::string& table, size_t offset, char byte) {
  // The offset must lie within the first page, below 4096; the index is not checked.
  std::string page = PageOf(table, 0);
  page[offset] = byte;
  return page;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedJournalTest,
    ::testing::Values(
        PlantedCase{"OversizedBatch", "a batch at offset 4096 declares 1073741824 bytes, more than the file holds",
                    [](const std::string& table, const TableIdentity& id) {
                      // The second member is the size the batch declares in place of its true one,
                      // here 4112 bytes.
                      return JournalImage(table, id, {{{{0, PageOf(table, 0)}}, uint32_t{1} << 30}});
                    }},
        // One page of 4112 bytes of entry after the batch's header: the
        // file holds that many, and the batch claims a byte to 16 more.
        PlantedCase{"BatchOneByteOverTheFile", "a batch at offset 4096 declares 4113 bytes, more than the file holds",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}, 4112 + 1}});
                    }},
        PlantedCase{"BatchSixteenBytesOverTheFile",
                    "a batch at offset 4096 declares 4128 bytes, more than the file holds",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}, 4112 + 16}});
                    }},
        PlantedCase{"EntryOverTheRecordCount",
                    "an entry at offset 0 disagrees with the table: header byte 4 differs from the layout (record "
                    "count, lengths or fields)",
                    [](const std::string& table, const TableIdentity& id) {
                      // Byte 4 is the low byte of the record count: 400 is 0x190, and with 1 in
                      // that byte it reads 0x101, or 257.
                      return JournalImage(table, id, {{{{0, PageZeroWith(table, 4, 1)}}}});
                    }},
        PlantedCase{"EntryOverAFieldDescriptor",
                    "an entry at offset 0 disagrees with the table: header byte 75 differs from the layout (record "
                    "count, lengths or fields)",
                    [](const std::string& table, const TableIdentity& id) {
                      // The second field's descriptor starts at 64, and its byte 11 is the type:
                      // UNITS turns from N to C.
                      return JournalImage(table, id, {{{{0, PageZeroWith(table, 64 + 11, 'C')}}}});
                    }},
        PlantedCase{"PageSettingADeletionFlagToGarbage",
                    "an entry at offset 0 disagrees with the table: the deletion flag of record 2 is \"X\"",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{0, PageZeroWith(table, RecordStart(2), 'X')}}}});
                    }},
        PlantedCase{"OneByteOverADeletionFlag", "an entry at offset 226 is not made of whole pages",
                    [](const std::string& table, const TableIdentity& id) {
                      // The star is a valid deletion flag, so the length of the entry is what gets
                      // it refused, not its value.
                      return JournalImage(table, id, {{{{RecordStart(2), "*"}}}});
                    }},
        PlantedCase{"WholePageOffThePageBoundary", "an entry at offset 2048 is not made of whole pages",
                    [](const std::string& table, const TableIdentity& id) {
                      // Length and content are right here; just the start is off, halfway into the
                      // first page.
                      return JournalImage(table, id, {{{{2048, table.substr(2048, 4096)}}}});
                    }},
        PlantedCase{"EmptyLastEntry", "an entry at offset 8192 is not made of whole pages",
                    [](const std::string& table, const TableIdentity& id) {
                      // 8192 is a page boundary within the table, which leaves the missing bytes
                      // as the one fault.
                      return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}, {8192, ""}}}});
                    }},
        PlantedCase{"EntryPastTheEnd", "an entry at offset 16384 reaches past the end of the 13394-byte table",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{16384, std::string(4096, ' ')}}}});
                    }},
        PlantedCase{"PageReachingPastTheEnd", "an entry at offset 12288 reaches past the end of the 13394-byte table",
                    [](const std::string& table, const TableIdentity& id) {
                      // Unlike the case before, this entry starts inside the table, but it ends at
                      // 16384, 2990 bytes past the end.
                      return JournalImage(table, id, {{{{12288, std::string(4096, ' ')}}}});
                    }},
        PlantedCase{
            "ALaterBatchBreaksTheRules",
            "an entry at offset 0 disagrees with the table: header byte 10 differs from the layout (record count, "
            "lengths or fields)",
            [](const std::string& table, const TableIdentity& id) {
              // The first batch is sound, so checking that one alone would let this journal
              // through. Byte 10 is the low byte of the record length, 33 in the table.
              return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}, {{{0, PageZeroWith(table, 10, 0)}}}});
            }},
        // A header damaged after it was synced, the batch after it sound:
        // not a torn creation, and what the batch holds may be needed.
        PlantedCase{"FlippedHeader",
                    "its header fails its checksum, and a batch starts at offset 4096: it is no torn creation",
                    [](const std::string& table, const TableIdentity& id) {
                      std::string journal = JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}});
                      // Flipping a bit changes the byte whatever it held, which setting a fixed
                      // value would not ensure.
                      journal[64 + 40] = static_cast<char>(journal[64 + 40] ^ 0x10);
                      return journal;
                    }},
        PlantedCase{"ZeroedFirstSector",
                    "its first 512 bytes are zero, and a batch starts at offset 4096: it is no torn creation",
                    [](const std::string& table, const TableIdentity& id) {
                      std::string journal = JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}});
                      // The length stays the same, so the batch is still found at 4096.
                      return std::string(512, '\0') + journal.substr(512);
                    }},
        PlantedCase{"AHigherFormat", "it was written with format 5, which this engine does not know",
                    [](const std::string& table, const TableIdentity& id) {
                      return testing::WithHeaderField(JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}}), 8, 5);
                    }},
        PlantedCase{
            "AnotherPageSize", "it was written with pages of 8192 bytes, which this engine does not know",
            [](const std::string& table, const TableIdentity& id) {
              return testing::WithHeaderField(JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}}), 24, 8192);
            }},
        PlantedCase{"AnotherOwner", "its owner (user 4242) could not have written the table",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}});
                    },
                    [](const std::string& journal) { ASSERT_EQ(::chown(journal.c_str(), kOtherUser, kOtherGroup), 0); },
                    true},
        PlantedCase{"SymbolicLink", "it is a symbolic link",
                    [](const std::string& table, const TableIdentity& id) {
                      return JournalImage(table, id, {{{{4096, PageOf(table, 4096)}}}});
                    },
                    [](const std::string& journal) {
                      // The link leads to a sound journal for this table, so the link itself is
                      // the one ground for refusal.
                      std::filesystem::rename(journal, journal + ".real");
                      std::filesystem::create_symlink(journal + ".real", journal);
                    }},
        PlantedCase{"NotARegularFile", "it is not a regular file",
                    [](const std::string&, const TableIdentity&) { return std::string(); },
                    [](const std::string& journal) {
                      // mkfifo fails on a name that exists, so the empty file goes first. A plain
                      // blocking open of the FIFO for reading would wait for a writer, and the
                      // test would hang rather than fail.
                      std::filesystem::remove(journal);
                      ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
                    }}),
    CaseName());

// The journals a transaction makes, seen while it runs.
class JournalAccessTest : public ::testing::Test {
 protected:
  std::unique_ptr<Table> Open() {
    Table::Options options;
    // A window of four records, so that a move to a distant record leaves it and forces the change
    // out.
    options.window_bytes = 4 * testing::kCleanRecordLength;
    std::unique_ptr<Table> table;
    Status status = Table::Open(path_, Table::Access::kExclusive, options, &table);
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(status.ok()) << status.message;
    return table;
  }

  // Changes record 1 and moves on, so the change is journaled and written.
  Status Spill(Table& table) {
    EXPECT_TRUE(table.PutNumber(2, 0).ok());
    // Record 40 must exist, so the tests build tables of at least 40 records. A failure to journal
    // or write the change comes back as the status of this move.
    return table.GoTo(40);
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string journal_ = path_ + "-journal";
};

TEST_F(JournalAccessTest, TakesTheTablesModeGroupAndOwner) {
  const bool root = ::geteuid() == 0;
  for (mode_t mode : {0600u, 0640u, 0664u, 0644u}) {
    // The trace shows the mode in decimal: 0640 appears as 416.
    SCOPED_TRACE(mode);
    WriteFile(path_, testing::CleanTableWith(40));
    // Set outright, since the mode a new file gets depends on the umask.
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
    if (root) {
      ASSERT_EQ(::chown(path_.c_str(), kOtherUser, kOtherGroup), 0);
    }
    std::unique_ptr<Table> table = Open();
    Status spill = Spill(*table);
    ASSERT_TRUE(spill.ok()) << spill.message;
    struct stat table_st {};
    struct stat journal_st {};
    ASSERT_EQ(::stat(path_.c_str(), &table_st), 0);
    // lstat looks at the name itself, so a link there would not pass for its target. This has to
    // come before Close, which removes the journal.
    ASSERT_EQ(::lstat(journal_.c_str(), &journal_st), 0) << "no journal while the transaction has written";
    // The mask drops the file type bits: 0100640 becomes 0640.
    EXPECT_EQ(journal_st.st_mode & 07777, mode);
    // Compared with the table's group as found on disk, because without root the table was not
    // given to kOtherGroup.
    EXPECT_EQ(journal_st.st_gid, table_st.st_gid);
    if (root) {
      EXPECT_EQ(journal_st.st_uid, kOtherUser);
    }
    ASSERT_TRUE(table->Close().ok());
    EXPECT_FALSE(Exists(journal_));
  }
}

TEST_F(JournalAccessTest, NeverWritesThroughALinkInTheJournalsPlace) {
  const std::string original = testing::CleanTableWith(40);
  WriteFile(path_, original);
  const std::string victim = dir_.File("victim");
  WriteFile(victim, "precious");
  // Opened before the link is planted: with the link already there, the open itself would be
  // refused and no write would be reached.
  std::unique_ptr<Table> table = Open();
  // Planted while the table is open, before its first write.
  std::filesystem::create_symlink(victim, journal_);

  Status spill = Spill(*table);
  EXPECT_EQ(spill.code, Code::kWriteFailed) << spill.message;
  EXPECT_EQ(spill.sys_errno, EEXIST);
  EXPECT_NE(spill.message.find(journal_), std::string::npos) << spill.message;
  // The table is let go before the files are compared, so the checks also cover what closing does
  // with the change that could not be journaled.
  table.reset();
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_EQ(ReadFile(path_), original);
  EXPECT_TRUE(std::filesystem::is_symlink(journal_));
}

}  // namespace
}  // namespace corvane::dbf
