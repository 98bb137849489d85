// The log beside hostile names, as the real file system and another
// process present them: nothing but a regular file of its own, or root's,
// that no other run is writing is ever written, and the run always ends by
// itself. (A name whose open fails, and a full disk, are met through the
// file seam in errors_unit_tests.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "case_name.h"
#include "child_process.h"
#include "file_contents.h"
#include "logged_error.h"
#include "program_runs.h"
#include "scratch_dir.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

const std::string kVictimText = "bytes that belong to someone else\n";
const std::string kLogStart = "\n" + std::string(78, '-') + "\nERROR LOG of ";

class LogRunTest : protected ProgramPlaces {
 protected:
  ChildResult RunProgram() const {
    ChildRequest request = ProgramRequest("");
    // A run that waits on a name is killed here and fails the test.
    request.deadline = std::chrono::seconds(20);
    return RunChild(request);
  }
};

bool IsKind(const std::string& path, mode_t kind) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

enum class Hostile {
  kSymlinkToAFile,
  kDanglingSymlink,
  kFifo,
  kFifoWithAReader,
  kDirectory,
  kHardLink,
  kHeldByAnotherRun,
  kOwnedByAnotherUser,
  kReadOnly
};

// A user that is neither root nor the one running the tests.
constexpr uid_t kOtherUser = 65534;

struct HostileCase {
  const char* name;
  Hostile kind;
};

// KVTERROR.LOG is a name the log must not be written through; the program
// meets an open error (the table is missing) and logs it.
class HostileLogNameTest : public ::testing::TestWithParam<HostileCase>, protected LogRunTest {
 protected:
  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
    if (holder_ >= 0) ::close(holder_);
  }
  void Plant(Hostile kind) {
    switch (kind) {
      case Hostile::kSymlinkToAFile:
        WriteFile(victim_, kVictimText);
        std::filesystem::create_symlink(victim_, log_);
        break;
      case Hostile::kDanglingSymlink:
        std::filesystem::create_symlink(victim_, log_);
        break;
      case Hostile::kFifo:
        ASSERT_EQ(::mkfifo(log_.c_str(), 0666), 0);
        break;
      case Hostile::kFifoWithAReader:
        ASSERT_EQ(::mkfifo(log_.c_str(), 0666), 0);
        reader_ = ::open(log_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader_, 0);
        break;
      case Hostile::kDirectory:
        std::filesystem::create_directory(log_);
        break;
      case Hostile::kHardLink:
        WriteFile(victim_, kVictimText);
        std::filesystem::create_hard_link(victim_, log_);
        break;
      case Hostile::kHeldByAnotherRun: {
        // Another run's log, locked while it is being written.
        WriteFile(log_, kVictimText);
        holder_ = ::open(log_.c_str(), O_WRONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(holder_, F_OFD_SETLK, &lock), 0);
        break;
      }
      case Hostile::kOwnedByAnotherUser:
        // Made for everyone to write, as in a shared directory.
        if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
        WriteFile(log_, kVictimText);
        ASSERT_EQ(::chown(log_.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(log_.c_str(), 0666), 0);
        break;
      case Hostile::kReadOnly:
        // Kept on purpose; root, whom the bits do not stop, keeps it too.
        WriteFile(log_, kVictimText);
        ASSERT_EQ(::chmod(log_.c_str(), 0444), 0);
        break;
    }
  }
  void ExpectUnharmed(Hostile kind) const {
    switch (kind) {
      case Hostile::kSymlinkToAFile:
        EXPECT_TRUE(IsKind(log_, S_IFLNK));
        EXPECT_EQ(ReadFile(victim_), kVictimText);
        break;
      case Hostile::kDanglingSymlink:
        EXPECT_TRUE(IsKind(log_, S_IFLNK));
        EXPECT_FALSE(Exists(victim_)) << "made through the link";
        break;
      case Hostile::kFifo:
        EXPECT_TRUE(IsKind(log_, S_IFIFO));
        break;
      case Hostile::kFifoWithAReader: {
        EXPECT_TRUE(IsKind(log_, S_IFIFO));
        char byte = 0;
        EXPECT_LE(::read(reader_, &byte, 1), 0) << "written into the FIFO";
        break;
      }
      case Hostile::kDirectory:
        EXPECT_TRUE(IsKind(log_, S_IFDIR));
        EXPECT_TRUE(std::filesystem::is_empty(log_));
        break;
      case Hostile::kHardLink:
        EXPECT_EQ(ReadFile(victim_), kVictimText);
        EXPECT_EQ(std::filesystem::hard_link_count(victim_), 2u);
        break;
      case Hostile::kHeldByAnotherRun:
        EXPECT_EQ(ReadFile(log_), kVictimText);
        break;
      case Hostile::kOwnedByAnotherUser: {
        EXPECT_EQ(ReadFile(log_), kVictimText);
        struct stat st {};
        ASSERT_EQ(::stat(log_.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        break;
      }
      case Hostile::kReadOnly: {
        EXPECT_EQ(ReadFile(log_), kVictimText);
        struct stat st {};
        ASSERT_EQ(::stat(log_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        break;
      }
    }
  }

  const std::string log_ = work_ + "/KVTERROR.LOG";
  const std::string victim_ = dir_.File("victim.txt");
  int reader_ = -1;
  int holder_ = -1;
};

TEST_P(HostileLogNameTest, LogGoesToTheNextNameAndTheVictimIsUnharmed) {
  Plant(GetParam().kind);
  if (IsSkipped() || HasFatalFailure()) return;
  const ChildResult run = RunProgram();

  ASSERT_FALSE(run.timed_out) << "the run hung";
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(IsLoggedErrorOutput(run.err, work_, "KVTERROR.001"));
  EXPECT_EQ(ReadFile(work_ + "/KVTERROR.001").rfind(kLogStart, 0), 0u);
  ExpectUnharmed(GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileLogNameTest,
                         ::testing::Values(HostileCase{"SymlinkToAFile", Hostile::kSymlinkToAFile},
                                           HostileCase{"DanglingSymlink", Hostile::kDanglingSymlink},
                                           HostileCase{"Fifo", Hostile::kFifo},
                                           HostileCase{"FifoWithAReader", Hostile::kFifoWithAReader},
                                           HostileCase{"Directory", Hostile::kDirectory},
                                           HostileCase{"HardLink", Hostile::kHardLink},
                                           HostileCase{"HeldByAnotherRun", Hostile::kHeldByAnotherRun},
                                           HostileCase{"OwnedByAnotherUser", Hostile::kOwnedByAnotherUser},
                                           HostileCase{"ReadOnly", Hostile::kReadOnly}),
                         CaseName());

}  // namespace
}  // namespace errors_test
