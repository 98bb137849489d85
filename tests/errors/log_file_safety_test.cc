// The log beside hostile names and on a full disk: nothing but a regular
// file of its own is ever written, the run always ends by itself, and the
// error reaches the user when no log can be written.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

enum class Hostile { kSymlinkToAFile, kDanglingSymlink, kFifo, kFifoWithAReader, kDirectory, kHardLink, kUnwritable };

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
    if (mounted_) ::umount2(log_.c_str(), MNT_DETACH);
  }
  void Plant(Hostile kind) {
    switch (kind) {
      case Hostile::kSymlinkToAFile:
        WriteFile(victim_, kVictimText);
        std::filesystem::create_symlink(victim_, log_);
        break;
      case Hostile::kDanglingSymlink: std::filesystem::create_symlink(victim_, log_); break;
      case Hostile::kFifo: ASSERT_EQ(::mkfifo(log_.c_str(), 0666), 0); break;
      case Hostile::kFifoWithAReader:
        ASSERT_EQ(::mkfifo(log_.c_str(), 0666), 0);
        reader_ = ::open(log_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader_, 0);
        break;
      case Hostile::kDirectory: std::filesystem::create_directory(log_); break;
      case Hostile::kHardLink:
        WriteFile(victim_, kVictimText);
        std::filesystem::create_hard_link(victim_, log_);
        break;
      case Hostile::kUnwritable:
        WriteFile(log_, kVictimText);
        ASSERT_EQ(::chmod(log_.c_str(), 0444), 0);
        if (::geteuid() == 0) {
          // Permission bits do not stop root: the file is made read-only
          // by a read-only mount of its own.
          if (::mount(log_.c_str(), log_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            GTEST_SKIP() << "no mount for a read-only file: " << std::strerror(errno);
          }
          mounted_ = true;
          ASSERT_EQ(::mount(nullptr, log_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
        }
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
      case Hostile::kFifo: EXPECT_TRUE(IsKind(log_, S_IFIFO)); break;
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
      case Hostile::kUnwritable: EXPECT_EQ(ReadFile(log_), kVictimText); break;
    }
  }

  const std::string log_ = work_ + "/KVTERROR.LOG";
  const std::string victim_ = dir_.File("victim.txt");
  int reader_ = -1;
  bool mounted_ = false;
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
                                           HostileCase{"UnwritableFile", Hostile::kUnwritable}),
                         CaseName());

// A working directory on a small file system of its own, filled up.
class FullDiskTest : public ::testing::Test, protected LogRunTest {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", work_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "no tmpfs may be mounted here: " << std::strerror(errno);
    }
    mounted_ = true;
    const int filler = ::open((work_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  void TearDown() override {
    if (mounted_) ::umount2(work_.c_str(), MNT_DETACH);
  }

  bool mounted_ = false;
};

TEST_F(FullDiskTest, NoLogIsClaimedAndTheErrorReachesStandardError) {
  ASSERT_TRUE(PlaceSampleTable(drive_));
  ChildResult run;
  {
    const HeldTable held(drive_);
    ASSERT_TRUE(held.held());
    run = RunProgram();
  }

  ASSERT_FALSE(run.timed_out) << "the run hung";
  EXPECT_EQ(run.exit_code, 1);
  // Every write of the log, and of the logs of those write errors, failed
  // until the runtime stopped the handling; then the error the user met.
  EXPECT_EQ(run.err,
            "aging-reset: error handling failed 8 times in a row; last error: "
            "Error TERM/1002 Write error: KVTERROR.LOG (QOUT), OS code 112\n"
            "\n" + std::string(kHeldTableMessage) + "\n");
}

}  // namespace
}  // namespace errors_test
