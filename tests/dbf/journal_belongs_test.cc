// A hot journal is played back only onto the table it was made for: the
// same file (inode number and birth time; the device number may change
// across a reboot) and, when the table's header can be read, the same
// layout. One made for another table is refused naming both files and what
// differs; neither file is touched. The journal lives beside the real file
// a symbolic link leads to.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "clean_table.h"
#include "dbf/table.h"
#include "fault_env.h"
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
using testing::TableIdentity;
using Code = Status::Code;

constexpr uint32_t kRecords = 400;

class JournalBelongsTest : public ::testing::Test {
 protected:
  Status Open(const std::string& path, Table::Access access, Env* env = nullptr) {
    Table::Options options;
    options.env = env;
    std::unique_ptr<Table> table;
    return Table::Open(path, access, options, &table);
  }

  ScratchDir dir_;
  std::string path_ = dir_.File("VIDF06.DBF");
  std::string journal_ = path_ + "-journal";
  std::string original_ = testing::CleanTableWith(kRecords);
};

// The table as a power cut left it: the first page, header and all, garbage.
std::string GarbageHeader(std::string table) {
  for (size_t i = 0; i < 4096; ++i) table[i] = static_cast<char>(i * 7 + 1);
  return table;
}

// The table as a crash left it: record 130 half reset.
std::string HalfReset(std::string table) {
  table[RecordStart(130) + 10] = '9';
  return table;
}

struct PlayedCase {
  const char* name;
  std::function<std::string(const std::string& original)> crashed;
  bool current_format;
  bool saves_the_header_page;
  uint64_t device_shift = 0;
};

class PlayedBackTest : public JournalBelongsTest, public ::testing::WithParamInterface<PlayedCase> {};

TEST_P(PlayedBackTest, RestoresTheTable) {
  const PlayedCase& c = GetParam();
  WriteFile(path_, c.crashed(original_));
  std::vector<testing::JournalEntry> pages;
  if (c.saves_the_header_page) pages.push_back({0, PageOf(original_, 0)});
  pages.push_back({4096, PageOf(original_, 4096)});
  WriteFile(journal_,
            JournalImage(original_, c.current_format ? std::optional(IdentityOf(path_)) : std::nullopt, {{pages}}));
  FaultEnv env({.device_shift = c.device_shift});

  Status status = Open(path_, Table::Access::kExclusive, &env);
  ASSERT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_FALSE(Exists(journal_));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayedBackTest,
                         ::testing::Values(PlayedCase{"OverAGarbageHeader", GarbageHeader, true, true},
                                           PlayedCase{"OnADeviceNumberedAnew", HalfReset, true, false, 1},
                                           PlayedCase{"OfTheFormerFormatWhenTheHeaderAgrees", HalfReset, false, false},
                                           PlayedCase{"OfTheFormerFormatOverAGarbageHeaderItSaved", GarbageHeader,
                                                      false, true}),
                         CaseName());

// A hot journal that was not made for the table at path_.
struct ForeignCase {
  const char* name;
  // Plants the journal beside the table, once the table is in place, and
  // says what the refusal must name as the difference.
  std::function<std::string(const std::string& table_path, const std::string& original)> plant;
  bool identity = false;  // only the file differs: the journal can be put to the table on purpose
};

// What a refusal tells to do next.
std::string Advice(const std::string& journal, const std::string& table, bool identity) {
  return "; neither file was touched; the table may be half-written, and the journal holds what it was before; move " +
         journal + " away to keep the table as it is" +
         (identity ? ", or put the journal to the table on purpose with: dbf-journal apply --ignore-identity " +
                         journal + " " + table
                   : "; dbf-journal show " + journal + " tells what it holds");
}

class ForeignJournalTest : public JournalBelongsTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignJournalTest, IsRefusedNamingBothFilesAndWhatDiffers) {
  WriteFile(path_, HalfReset(original_));
  const std::string difference = GetParam().plant(path_, original_);
  const std::string table = ReadFile(path_);
  const std::string journal = ReadFile(journal_);

  for (Table::Access access : {Table::Access::kExclusive, Table::Access::kReadOnly}) {
    Status status = Open(path_, access);
    EXPECT_EQ(status.code, Code::kJournalRefused) << status.message;
    EXPECT_EQ(status.message, "the journal " + journal_ + " was not made for the table " + path_ + ": " + difference +
                                  Advice(journal_, path_, GetParam().identity));
  }
  EXPECT_EQ(ReadFile(path_), table);
  EXPECT_EQ(ReadFile(journal_), journal);
}

std::string InodesDiffer(const std::string& journal_for, const std::string& table) {
  return "it was made for the file with inode number " + std::to_string(IdentityOf(journal_for).inode) +
         ", and the table is inode number " + std::to_string(IdentityOf(table).inode);
}

std::string HotJournal(const std::string& table, const std::optional<TableIdentity>& identity) {
  return JournalImage(table, identity, {{{{4096, PageOf(table, 4096)}}}});
}

// The clean table with its descriptors of UNITS and CURRENT swapped.
std::string SwappedFields(std::string table) {
  const std::string units = table.substr(64, 32);
  table.replace(64, 32, table.substr(96, 32));
  table.replace(96, 32, units);
  return table;
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignJournalTest,
                         ::testing::Values(
                             // Killed mid-run, then renamed beside this table of the same size.
                             ForeignCase{"AnotherTablesJournal",
                                         [](const std::string& path, const std::string& original) {
                                           const std::string other = path + ".OTHER";
                                           WriteFile(other, original);
                                           WriteFile(path + "-journal", HotJournal(original, IdentityOf(other)));
                                           return InodesDiffer(other, path);
                                         },
                                         true},
                             // Restored from a backup, moved in: the old journal stayed.
                             ForeignCase{"ATableReplacedByAnotherFile",
                                         [](const std::string& path, const std::string& original) {
                                           WriteFile(path + "-journal", HotJournal(original, IdentityOf(path)));
                                           const std::string restored = path + ".restored";
                                           WriteFile(restored, ReadFile(path));
                                           const std::string difference = InodesDiffer(path, restored);
                                           std::filesystem::rename(restored, path);
                                           return difference;
                                         },
                                         true},
                             // Made on Windows, copied here with its table: the file index in the
                             // inode's place and the creation time in the birth time's.
                             ForeignCase{"AJournalMadeOnTheOtherSystem",
                                         [](const std::string& path, const std::string& original) {
                                           // Even a file index equal to the table's inode number (wine
                                           // shows a Linux file's inode number as its file index) names
                                           // another file.
                                           const TableIdentity windows{.inode = IdentityOf(path).inode,
                                                                       .has_birth_time = true,
                                                                       .birth_seconds = 1767225600,
                                                                       .birth_nanoseconds = 123456700,
                                                                       .inode_is_file_index = true};
                                           WriteFile(path + "-journal", HotJournal(original, windows));
                                           return "it was made on another system, for the file with file index " +
                                                  std::to_string(windows.inode) + ", and the table is inode number " +
                                                  std::to_string(windows.inode);
                                         },
                                         true},
                             ForeignCase{"ALayoutDifferingFromTheHeader",
                                         [](const std::string& path, const std::string& original) {
                                           WriteFile(path + "-journal",
                                                     HotJournal(SwappedFields(original), IdentityOf(path)));
                                           return std::string(
                                               "the table's header differs from the one the journal records in field 2 "
                                               "(UNITS N(5,0) in the table, CURRENT N(10,2) in the journal)");
                                         }},
                             ForeignCase{"TheFormerFormatDifferingFromTheHeader",
                                         [](const std::string& path, const std::string& original) {
                                           std::string fewer = original;
                                           testing::PutU32(&fewer, 4, kRecords - 1);
                                           WriteFile(path + "-journal", HotJournal(fewer, std::nullopt));
                                           return std::string(
                                               "the table's header differs from the one the journal records in the "
                                               "record count (400 in the table, 399 in the journal)");
                                         }},
                             ForeignCase{"TheFormerFormatOverAGarbageHeaderItDidNotSave",
                                         [](const std::string& path, const std::string& original) {
                                           WriteFile(path, GarbageHeader(original));
                                           WriteFile(path + "-journal", HotJournal(original, std::nullopt));
                                           return std::string(
                                               "it names no table file, and the table's header, which is not readable, "
                                               "is not among its pages");
                                         }}),
                         CaseName());

// A second earlier, or one nanosecond away: the whole birth time counts.
TEST_F(JournalBelongsTest, AFileBornAtAnotherTimeUnderTheSameInodeIsAnotherFile) {
  WriteFile(path_, original_);
  const TableIdentity table = IdentityOf(path_);
  if (!table.has_birth_time) GTEST_SKIP() << "this file system records no birth time";
  TableIdentity second_earlier = table;
  second_earlier.birth_seconds -= 1;
  TableIdentity nanosecond_away = table;
  const uint32_t nanoseconds = table.birth_nanoseconds;
  nanosecond_away.birth_nanoseconds = nanoseconds < 999999999 ? nanoseconds + 1 : nanoseconds - 1;
  for (const TableIdentity& other : {second_earlier, nanosecond_away}) {
    SCOPED_TRACE(std::to_string(other.birth_seconds) + "." + std::to_string(other.birth_nanoseconds));
    WriteFile(journal_, HotJournal(original_, other));
    Status status = Open(path_, Table::Access::kExclusive);
    EXPECT_EQ(status.code, Code::kJournalRefused);
    EXPECT_NE(status.message.find("it was made for a file created at "), std::string::npos) << status.message;
    EXPECT_EQ(ReadFile(path_), original_);
    EXPECT_TRUE(Exists(journal_));
  }
}

TEST_F(JournalBelongsTest, AFileOfAnotherGenerationUnderTheSameInodeIsAnotherFile) {
  WriteFile(path_, original_);
  TableIdentity earlier = IdentityOf(path_);
  if (!earlier.has_generation) GTEST_SKIP() << "this file system gives no inode generation";
  earlier.has_birth_time = false;  // as on a file system that records none
  earlier.generation += 1;
  WriteFile(journal_, HotJournal(original_, earlier));
  Status status = Open(path_, Table::Access::kExclusive);
  EXPECT_EQ(status.code, Code::kJournalRefused);
  EXPECT_NE(status.message.find("it was made for the file of inode generation " + std::to_string(earlier.generation) +
                                ", and the table is of inode generation " + std::to_string(earlier.generation - 1)),
            std::string::npos)
      << status.message;
  EXPECT_EQ(ReadFile(path_), original_);
  EXPECT_TRUE(Exists(journal_));
}

// A file system image mounted on a loop device for one test, as root.
class LoopMount {
 public:
  // Makes an ext4 file system with `mkfs_options` in `image` and mounts it
  // at `at`; *why tells what failed when it could not be had.
  LoopMount(const std::string& image, const std::string& at, const std::vector<std::string>& mkfs_options,
            std::string* why)
      : at_(at) {
    std::filesystem::create_directory(at);
    { std::ofstream(image).close(); }
    std::filesystem::resize_file(image, 16 << 20);
    std::vector<std::string> mkfs = {"/sbin/mkfs.ext4", "-q", "-F"};
    mkfs.insert(mkfs.end(), mkfs_options.begin(), mkfs_options.end());
    mkfs.push_back(image);
    const ChildResult made = RunChild({.argv = mkfs});
    if (made.exit_code != 0) {
      *why = "mkfs.ext4 failed: " + made.err;
      return;
    }
    const ChildResult mounted = RunChild({.argv = {"/bin/mount", "-o", "loop", image, at}});
    if (mounted.exit_code != 0) {
      *why = "no loop device can be had here: " + mounted.err;
      return;
    }
    mounted_ = true;
  }
  ~LoopMount() {
    if (mounted_) RunChild({.argv = {"/bin/umount", at_}});
  }
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;

  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

// On ext4 made with 128-byte inodes no birth time is recorded, and a table
// removed and copied back from a backup gets its inode number again: only
// the generation tells the two files apart.
TEST_F(JournalBelongsTest, ATableRestoredUnderItsOldInodeNumberIsRefusedByItsGeneration) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a file system image";
  std::string why;
  LoopMount mount(dir_.File("ext4.img"), dir_.File("mnt"), {"-I", "128"}, &why);
  if (!mount.mounted()) {
    ASSERT_EQ(why.find("mkfs.ext4"), std::string::npos) << why;
    GTEST_SKIP() << why;
  }
  const std::string table = dir_.File("mnt/VIDF06.DBF");
  const std::string journal = table + "-journal";
  WriteFile(table, original_);
  const TableIdentity made = IdentityOf(table);
  ASSERT_FALSE(made.has_birth_time) << "ext4 with 128-byte inodes records no birth time";
  ASSERT_TRUE(made.has_generation);
  // The engine's own journal of a transaction that was killed.
  std::string hot;
  {
    std::unique_ptr<Table> open;
    Status spill;
    testing::OpenAndSpill(table, &open, &spill);
    ASSERT_TRUE(spill.ok()) << spill.message;
    ASSERT_TRUE(open->GoTo(1).ok()) << "a move out of the window waits for its spill";
    hot = ReadFile(journal);
  }
  ASSERT_NE(static_cast<unsigned char>(hot[36]) & 2, 0) << "the journal records the generation";
  // The backup: last month's amounts, the same size and layout.
  const std::string backup = HalfReset(original_);
  std::filesystem::remove(table);
  WriteFile(table, backup);
  WriteFile(journal, hot);
  const TableIdentity restored = IdentityOf(table);
  if (restored.inode != made.inode) {
    GTEST_SKIP() << "the copy got inode number " << restored.inode << ", not " << made.inode << " again";
  }

  Status status = Open(table, Table::Access::kExclusive);
  EXPECT_EQ(status.code, Code::kJournalRefused) << status.message;
  EXPECT_NE(status.message.find("it was made for the file of inode generation " + std::to_string(made.generation) +
                                ", and the table is of inode generation " + std::to_string(restored.generation)),
            std::string::npos)
      << status.message;
  EXPECT_EQ(ReadFile(table), backup);
  EXPECT_EQ(ReadFile(journal), hot);
}

// A table reached through a symbolic link in another directory.
class LinkedTableTest : public JournalBelongsTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.File("data"));
    std::filesystem::create_directory(dir_.File("links"));
    WriteFile(real_, original_);
    std::filesystem::create_symlink(real_, link_);
  }

  std::string real_ = dir_.File("data/VIDF06.DBF");
  std::string link_ = dir_.File("links/VIDF06.DBF");
};

TEST_F(LinkedTableTest, TheJournalIsMadeBesideTheRealFile) {
  std::unique_ptr<Table> table;
  Status spill;
  testing::OpenAndSpill(link_, &table, &spill);
  ASSERT_TRUE(spill.ok()) << spill.message;
  EXPECT_TRUE(Exists(real_ + "-journal"));
  EXPECT_FALSE(Exists(link_ + "-journal"));

  // Another path to the same file sees the unfinished transaction.
  Status reader = Open(real_, Table::Access::kReadOnly);
  EXPECT_EQ(reader.code, Code::kLocked) << reader.message;
  ASSERT_TRUE(table->Close().ok());
  EXPECT_FALSE(Exists(real_ + "-journal"));
}

// What OpenAndSpill of a table met: whether the table opened, and the
// status of the spill.
struct Spill {
  bool opened = false;
  Status::Code code = Status::Code::kOk;
  std::string message;
};

// OpenAndSpill of `path` in a child process run by the owner of the scratch
// tree `tree`, the table closed again before it ends. Permission bits do not
// stop root, so under root the tree is given to nobody (65534) and the child
// becomes nobody before the engine is called.
Spill SpillAsTheTreesOwner(const std::string& path, const std::string& tree) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    EXPECT_EQ(::lchown(tree.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
      EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
  }
  int report[2];
  if (::pipe(report) != 0) return {.message = "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    std::unique_ptr<Table> table;
    Status status;
    testing::OpenAndSpill(path, &table, &status);
    const std::string said = std::string{table ? 'y' : 'n', static_cast<char>(status.code)} + status.message;
    table.reset();
    ::_exit(::write(report[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
  }
  ::close(report[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(got));
  ::close(report[0]);
  int wait_status = 0;
  EXPECT_EQ(::waitpid(child, &wait_status, 0), child);
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << "the child ended with " << wait_status;
  if (said.size() < 2) return {.message = "the child told nothing"};
  return {.opened = said[0] == 'y', .code = static_cast<Status::Code>(said[1]), .message = said.substr(2)};
}

TEST_F(LinkedTableTest, ARealDirectoryThatCannotBeWrittenFailsTheFirstWrite) {
  std::filesystem::permissions(dir_.File("data"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const Spill spill = SpillAsTheTreesOwner(link_, dir_.path());
  ASSERT_TRUE(spill.opened) << spill.message;
  EXPECT_EQ(spill.code, Code::kWriteFailed);
  EXPECT_EQ(spill.message, "cannot create the journal " + real_ + "-journal-new: Permission denied");
  std::filesystem::permissions(dir_.File("data"), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile(real_), original_);
  EXPECT_FALSE(Exists(link_ + "-journal"));
}

TEST_F(LinkedTableTest, AJournalBesideEitherNameIsPlayedBack) {
  for (const std::string& beside : {real_, link_}) {
    SCOPED_TRACE(beside);
    WriteFile(real_, HalfReset(original_));
    // Beside the link, as an earlier version of the engine left it.
    const bool former = beside == link_;
    WriteFile(beside + "-journal", HotJournal(original_, former ? std::nullopt : std::optional(IdentityOf(real_))));
    Status status = Open(link_, Table::Access::kExclusive);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(ReadFile(real_), original_);
    EXPECT_FALSE(Exists(beside + "-journal"));
  }
}

}  // namespace
}  // namespace corvane::dbf
