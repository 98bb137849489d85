// The copy file of console output (settings 18 and 19): its mode, when it is
// emptied, whether it received everything, how its open, writes and close
// fail through the file seam, how long it stays locked, and outside text in
// it escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "case_name.h"
#include "corvane/console_output.h"
#include "corvane/env.h"
#include "corvane/error_codes.h"
#include "corvane/objects.h"
#include "corvane/settings.h"
#include "corvane/work_area.h"
#include "fault_env.h"
#include "file_contents.h"
#include "files/output_file.h"
#include "runtime_fixture.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using test_support::FaultEnv;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using test_support::ReadFile;
using test_support::WriteFile;

// Drives the copy file through SET, QOUT and QQOUT as a program would, then checks the file on
// disk, the recorded errors and COPYFILEWRITTEN. Naming a file in kAlternateFile opens it and an
// empty name closes it, so the tests close before they read. Faults come from a FaultEnv plan
// placed under the file calls, and locks are probed by opening the same path a second time.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type bits, which would otherwise make every comparison with a plain
  // mode fail.
  return st.st_mode & 07777;
}

class CopyFile : public test_support::RuntimeTest {
 protected:
  std::string Copy() const { return ReadFile(dir().File("OUT.TXT")); }
  void SetUp() override {
    RuntimeTest::SetUp();
    // The fixture switches copying on, so that a test has only to name the file.
    SET(setting::kAlternate, "ON");
  }
};

struct ModeCase {
  const char* name;
  mode_t umask;
  mode_t table;     // the mode of a table open meanwhile; 0 for none
  mode_t existing;  // the mode of a file there before; 0 for none
  mode_t expected;
};

class CopyFileMode : public CopyFile, public testing::WithParamInterface<ModeCase> {};

// The resulting mode is the narrowest of several limits: 0644, the mode of an open table, and
// either the umask for a new file or the old mode for one already there.
TEST_P(CopyFileMode, IsNeverWiderThan0644NorThanAnOpenTable) {
  const ModeCase& c = GetParam();
  program_test::ScratchDrive drive;
  if (c.table != 0) {
    LoadTableEngines();
    const std::string table = drive.Put("T.DBF", program_test::TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"1"}}}));
    // chmod sets the mode exactly, whatever umask the test process was started with.
    ASSERT_EQ(::chmod(table.c_str(), c.table), 0);
    ASSERT_TRUE(DBUSEAREA(true, {}, table, {}, false, false).is_true());
  }
  if (c.existing != 0) {
    WriteFile(dir().File("OUT.TXT"), "earlier\n");
    ASSERT_EQ(::chmod(dir().File("OUT.TXT").c_str(), c.existing), 0);
  }
  // The umask belongs to the whole process, so it is changed only around the call that creates the
  // file and then put back.
  const mode_t saved_umask = ::umask(c.umask);
  SET(setting::kAlternateFile, "OUT.TXT", false);
  ::umask(saved_umask);
  QOUT({"now"});
  SET(setting::kAlternateFile, "");

  EXPECT_EQ(ModeOf(dir().File("OUT.TXT")), c.expected);
  EXPECT_EQ(Copy(), "\nnow");
}

// With a table of 0640 and a umask of 002, the new file gets 0644 & 0640 = 0640. A file already
// there with 0666 comes down to 0644, while one with 0600 stays at 0600, since opening never
// widens a mode.
INSTANTIATE_TEST_SUITE_P(Cases, CopyFileMode,
                         testing::Values(ModeCase{"NewFileIs0644LessTheUmask", 022, 0, 0, 0644},
                                         ModeCase{"UmaskNarrowsANewFile", 077, 0, 0, 0600},
                                         ModeCase{"NewFileNoWiderThanAnOpenTable", 022, 0600, 0, 0600},
                                         ModeCase{"GroupReadableTableGivesAGroupReadableFile", 002, 0640, 0, 0640},
                                         ModeCase{"WiderFileThereIsNarrowed", 022, 0, 0666, 0644},
                                         ModeCase{"FileThereIsNarrowedToTheTable", 022, 0600, 0644, 0600},
                                         ModeCase{"NarrowerFileThereStaysSo", 022, 0, 0600, 0600}),
                         test_support::CaseName());

// Leaving out the third argument appends. If it emptied the file, a program that switches the copy
// file away and back would lose what it had written before.
TEST_F(CopyFile, OnlyAnExplicitFalseEmptiesTheFile) {
  SET(setting::kAlternateFile, "OUT.TXT", false);
  QOUT({"first"});
  SET(setting::kAlternateFile, "");
  SET(setting::kAlternateFile, "OUT.TXT");  // as when a saved name is put back
  QOUT({"again"});
  SET(setting::kAlternateFile, "");
  EXPECT_EQ(Copy(), "\nfirst\nagain");

  SET(setting::kAlternateFile, "OUT.TXT", false);
  QOUT({"anew"});
  SET(setting::kAlternateFile, "");
  EXPECT_EQ(Copy(), "\nanew");
}

TEST_F(CopyFile, TellsWhetherTheFileClosedLastGotEverything) {
  FaultEnv& env = UseFaultEnv();
  InstallRecordingBlock([](const Value&) { return false; });
  // Before any file has been opened the answer is true.
  EXPECT_TRUE(COPYFILEWRITTEN().is_true());
  SET(setting::kAlternateFile, "OUT.TXT", false);
  QOUT({"whole"});
  EXPECT_TRUE(COPYFILEWRITTEN().is_false()) << "not while it is open";
  SET(setting::kAlternateFile, "");
  EXPECT_TRUE(COPYFILEWRITTEN().is_true());
  EXPECT_TRUE(recorded_errors().empty());

  SET(setting::kAlternateFile, "OUT.TXT", false);
  // The limit leaves room for four bytes of the output: the line break and \"lon\", which is what
  // the file holds at the end.
  env.ChangePlan([](FaultEnv::Plan& plan) { plan.disk_full_at = 4; });
  QOUT({"longer than four bytes"});
  // The fault is lifted before the close, yet the answer must still be false: a close that
  // succeeds does not make up for a lost write.
  env.ChangePlan([](FaultEnv::Plan& plan) { plan.disk_full_at = 0; });
  SET(setting::kAlternateFile, "");
  EXPECT_TRUE(COPYFILEWRITTEN().is_false());
  // The failed write raises one error and the close adds no second one.
  ASSERT_EQ(recorded_errors().size(), 1u);
  const Value error = recorded_errors()[0];
  EXPECT_EQ(Member(error, "description").string(), "Write error");
  EXPECT_EQ(Member(error, "osCode").number(), 112);
  EXPECT_EQ(Member(error, "fileName").string(), "OUT.TXT");
  EXPECT_EQ(Copy(), "\nlon");

  SET(setting::kAlternateFile, "OUT.TXT", false);
  SET(setting::kAlternateFile, "");
  EXPECT_TRUE(COPYFILEWRITTEN().is_true()) << "a new file starts whole";
}

// One failure of the copy file's open, write, sync or close, with the
// error it raises (none: the file is written whole all the same).
struct FailureCase {
  const char* name;
  FaultEnv::Plan plan;
  const char* description;  // nullptr: no error
  int sub_code;
  int os_code;
  bool opened;  // the file was open when it failed
};

class CopyFileFailure : public CopyFile, public testing::WithParamInterface<FailureCase> {};

// One sequence of open, write and close serves every case, since the plan decides which step
// fails. Steps after the failure must not raise again, so the count of errors is exactly one or
// none.
TEST_P(CopyFileFailure, EndsInOneErrorOrInAWholeFile) {
  const FailureCase& c = GetParam();
  UseFaultEnv(c.plan);
  InstallRecordingBlock([](const Value&) { return false; });
  SET(setting::kAlternateFile, "OUT.TXT", false);
  QOUT({"text"});
  SET(setting::kAlternateFile, "");

  if (c.description == nullptr) {
    EXPECT_TRUE(recorded_errors().empty());
    EXPECT_TRUE(COPYFILEWRITTEN().is_true());
    EXPECT_EQ(Copy(), "\ntext");
    return;
  }
  ASSERT_EQ(recorded_errors().size(), 1u);
  const Value error = recorded_errors()[0];
  EXPECT_EQ(Member(error, "description").string(), c.description);
  EXPECT_EQ(Member(error, "subCode").number(), c.sub_code);
  EXPECT_EQ(Member(error, "osCode").number(), c.os_code);
  EXPECT_EQ(Member(error, "fileName").string(), "OUT.TXT");
  // Where the open itself failed there was no file to be incomplete, so COPYFILEWRITTEN is checked
  // only for files that did open.
  if (c.opened) {
    EXPECT_TRUE(COPYFILEWRITTEN().is_false()) << "an open file that failed got everything";
  }
}

// The expected OS codes are not errno values: EACCES becomes 5, EAGAIN 32, EIO 29 and ENOSPC 112.
// A lock refused with EAGAIN means that somebody holds the file, so the open fails, whereas
// ENOLCK, EOPNOTSUPP and EINVAL mean that locks are not to be had and the file is written without
// one. A failing sync is reported as a close error, because the writes before it had succeeded.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyFileFailure,
    testing::Values(
        FailureCase{"OpenRefused", {.fail_at = 1, .error = EACCES}, "Create error", sub::kCopyFileCreate, 5, false},
        FailureCase{"HeldByAnotherOpen", {.lock_error = EAGAIN}, "Create error", sub::kCopyFileCreate, 32, false},
        FailureCase{"LockFailingOtherwise", {.lock_error = EIO}, "Create error", sub::kCopyFileCreate, 29, false},
        FailureCase{"DiskFull", {.error = ENOSPC, .failing_writes = true}, "Write error", sub::kOutputWrite, 112, true},
        FailureCase{"SyncFailing", {.error = EIO, .failing_syncs = true}, "Close error", sub::kCopyFileClose, 29, true},
        FailureCase{
            "CloseFailing", {.error = EIO, .failing_close = true}, "Close error", sub::kCopyFileClose, 29, true},
        // A file system without locks is written unlocked.
        FailureCase{"NoLocks", {.lock_error = ENOLCK}, nullptr, 0, 0, true},
        FailureCase{"NoLocksOnThisFileSystem", {.lock_error = EOPNOTSUPP}, nullptr, 0, 0, true},
        FailureCase{"KernelWithoutTheseLocks", {.lock_error = EINVAL}, nullptr, 0, 0, true},
        // A file system that has nothing to sync.
        FailureCase{"NothingToSync", {.error = EINVAL, .failing_syncs = true}, nullptr, 0, 0, true}),
    test_support::CaseName());

// Whether another open meets the file's lock.
bool Held(const std::string& path) {
  // The probe is a second open in the same process, which meets the lock like any other. Only
  // EAGAIN counts as held, so an open that fails for another reason answers false. If the open
  // succeeds, its file goes out of scope on return and does not stay in the way of the next probe.
  std::unique_ptr<File> file;
  uint64_t end = 0;
  return OpenOutputFile(Env::Default(), path, true, kOutputFileMode, &file, &end) == EAGAIN;
}

// Holds nest, and a closed file stays locked until the hold in force at its opening ends, so
// nobody else can get at it between two uses within that hold.
TEST_F(CopyFile, ClosedFileKeepsItsLockUntilTheHoldItWasOpenedUnderEnds) {
  const std::string out = dir().File("OUT.TXT");
  const std::string in = dir().File("IN.TXT");
  {
    // The hold must exist before the file is opened, because a file belongs to the hold it was
    // opened under.
    const CopyFileHold outer;
    SET(setting::kAlternateFile, "OUT.TXT", false);
    EXPECT_TRUE(Held(out)) << "while it is open";
    QOUT({"outer"});
    {
      const CopyFileHold inner;
      SET(setting::kAlternateFile, "IN.TXT", false);
      // IN.TXT is closed here but still locked below, since the inner hold has not ended.
      SET(setting::kAlternateFile, "");
      EXPECT_TRUE(Held(out));
      EXPECT_TRUE(Held(in));
    }
    EXPECT_FALSE(Held(in));
    EXPECT_TRUE(Held(out)) << "the inner hold let go of the outer's file";
    // Named again as a saved name is put back: appended to, still locked.
    SET(setting::kAlternateFile, "OUT.TXT");
    QOUT({"again"});
    SET(setting::kAlternateFile, "");
    // Opening the file a second time under the same hold succeeds although its lock was kept, and
    // closing it again does not release that lock.
    EXPECT_TRUE(Held(out));
  }
  EXPECT_FALSE(Held(out));
  EXPECT_EQ(Copy(), "\nouter\nagain");

  // Without a hold the lock ends with the file.
  SET(setting::kAlternateFile, "OUT.TXT", false);
  SET(setting::kAlternateFile, "");
  EXPECT_FALSE(Held(out));
}

TEST_F(CopyFile, OutsideTextIsWrittenEscapedBetweenTheOutputsOwnLineBreaks) {
  SET(setting::kAlternateFile, "OUT.TXT", false);
  // The line break inside \"two\\nlines\" comes from the value and is escaped to \\x0A, while the
  // one QOUT puts before its values stays a real line break. The backslash in the path is left
  // single.
  QOUT({"C:\\Data\x1b]2;title\x07", "two\nlines"});
  QQOUT({"\ttab"});
  SET(setting::kAlternateFile, "");
  const std::string shown = "\nC:\\Data\\x1B]2;title\\x07 two\\x0Alines\\x09tab";
  EXPECT_EQ(Copy(), shown);
  // The screen gets the same escaped text as the file, so control sequences in a value do not
  // reach the terminal either.
  EXPECT_EQ(screen(), shown);
}

}  // namespace
}  // namespace corvane
