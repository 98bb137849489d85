// ERRORLOG's choice of file: KVTERROR.LOG, then .001 to .999, then the end
// of the program; a name whose open or lock fails through the file seam is
// passed over untouched.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "case_name.h"
#include "corvane/callstack.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "corvane/settings.h"
#include "error_records.h"
#include "errors/error_handling.h"
#include "fault_env.h"
#include "file_contents.h"
#include "logged_error.h"
#include "runtime_fixture.h"
#include "stderr_capture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

namespace setting = corvane::setting;

constexpr int kNames = 1000;

// The n-th name tried, from 0: KVTERROR.LOG, KVTERROR.001, ... KVTERROR.999.
std::string NameTried(int n) {
  if (n == 0) return "KVTERROR.LOG";
  const std::string digits = std::to_string(n);
  return "KVTERROR." + std::string(3 - digits.size(), '0') + digits;
}

class ErrorLogNamesTest : public RuntimeTest {
 protected:
  // A directory of that name cannot be opened as a file, not even by root.
  void BlockFirstNames(int count) const {
    for (int n = 0; n < count; ++n) ASSERT_TRUE(std::filesystem::create_directory(dir().File(NameTried(n))));
  }
  static void Log() {
    corvane::Activation main("MAIN");
    const Value args[] = {AsValue(OpenError()), 2};
    aging_reset::ERRORLOG(args);
  }
  StderrCapture errors_{dir().File("stderr.txt")};
};

struct NameCase {
  const char* name;
  int blocked;  // the first names tried that cannot be opened
};

class ErrorLogFirstFreeNameTest : public ErrorLogNamesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ErrorLogFirstFreeNameTest, ReplacesTheFirstFileThatOpens) {
  BlockFirstNames(GetParam().blocked);
  const std::string used = NameTried(GetParam().blocked);
  WriteFile(dir().File(used), "log of an earlier run\n");
  Log();

  const std::string log = ReadFile(dir().File(used));
  EXPECT_EQ(log.rfind("\n" + std::string(78, '-') + "\nERROR LOG of ", 0), 0u) << log;
  EXPECT_EQ(log.find("earlier run"), std::string::npos);
  EXPECT_EQ(errors_.Text(), LoggedErrorOutput(corvane::APPNAME().string(), kOpenErrorText, dir().path(), used));
  if (GetParam().blocked + 1 < kNames) {
    EXPECT_FALSE(Exists(dir().File(NameTried(GetParam().blocked + 1))));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ErrorLogFirstFreeNameTest,
                         ::testing::Values(NameCase{"LogWhenItOpens", 0}, NameCase{"First001AfterLog", 1},
                                           NameCase{"Last999AfterAllOthers", kNames - 1}),
                         CaseName());

struct SeamCase {
  const char* name;
  FaultEnv::Plan plan;  // on KVTERROR.LOG
  const char* used;
};

class ErrorLogSeamTest : public ErrorLogNamesTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(ErrorLogSeamTest, PassesOverANameThatCannotBeTakenAndLeavesItAsItWas) {
  const std::string earlier = "log of an earlier run\n";
  WriteFile(dir().File("KVTERROR.LOG"), earlier);
  FaultEnv::Plan plan = GetParam().plan;
  plan.path_suffix = "KVTERROR.LOG";
  UseFaultEnv(std::move(plan));
  Log();

  const std::string used = GetParam().used;
  EXPECT_EQ(ReadFile(dir().File(used)).rfind("\n" + std::string(78, '-') + "\nERROR LOG of ", 0), 0u);
  if (used != "KVTERROR.LOG") {
    EXPECT_EQ(ReadFile(dir().File("KVTERROR.LOG")), earlier);
  }
  EXPECT_EQ(errors_.Text(), LoggedErrorOutput(corvane::APPNAME().string(), kOpenErrorText, dir().path(), used));
}

INSTANTIATE_TEST_SUITE_P(Faults, ErrorLogSeamTest,
                         ::testing::Values(SeamCase{"OpenRefused", {.fail_at = 1, .error = EACCES}, "KVTERROR.001"},
                                           SeamCase{"HeldByAnotherRun", {.lock_error = EAGAIN}, "KVTERROR.001"},
                                           SeamCase{"LockFailing", {.lock_error = EIO}, "KVTERROR.001"},
                                           // A file system without locks: the log is written unlocked.
                                           SeamCase{"NoLocks", {.lock_error = ENOLCK}, "KVTERROR.LOG"}),
                         CaseName());

TEST_F(ErrorLogNamesTest, GivesUpAfterEveryNameFailedAndEndsTheProgram) {
  BlockFirstNames(kNames);
  corvane::SET(setting::kPrinter, "ON");
  corvane::SET(setting::kExtra, "ON");
  EXPECT_THROW(Log(), corvane::QuitSignal);

  // The error's line, saying which directory took no log and why, then the notice.
  EXPECT_EQ(errors_.Text(), corvane::APPNAME().string() +
                                ": Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; Operation : "
                                "DBUSEAREA; Thread ID : 1; cannot write an error log in " +
                                dir().path() + ": Is a directory\n\n\rUnable to open error log file");
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
  // KVTERROR.000 was free: a search past the 1000th name, or one that began
  // its numbers at 000, would have taken it.
  EXPECT_FALSE(Exists(dir().File("KVTERROR.000")));
  // The exit procedures run with what ERRORLOG left in force.
  const Value block = corvane::ERRORBLOCK();
  ASSERT_TRUE(block.is_block());
  EXPECT_EQ(block.block()->stack_name(), "(B)ERRORLOG@0001");
  EXPECT_EQ(block.block()->source(), "{|e| Break(e)}");
  EXPECT_TRUE(corvane::SET(setting::kPrinter).is_false());
  EXPECT_TRUE(corvane::SET(setting::kConsole).is_false());
  EXPECT_TRUE(corvane::SET(setting::kExtra).is_false());
}

}  // namespace
}  // namespace errors_test
