// The error log's sync or close fails: the log it was writing stays as it
// was written, the log of that failure goes to the next name, and standard
// error tells the error and that its log may be incomplete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "logged_error.h"
#include "scratch_drive.h"

namespace crash_test {
namespace {

using namespace program_test;
using test_support::Exists;
using test_support::LogWrittenNotice;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using test_support::ReadFile;

struct LogFault {
  const char* name;
  const char* fail;  // CORVANE_FAULT_FAIL
  const char* os_code;
};

class FailedLogClose : public ::testing::TestWithParam<LogFault> {};

TEST_P(FailedLogClose, KeepsTheLogAndPutsTheLogOfTheFailureUnderTheNextName) {
  ScratchDrive drive;  // without the table: the open error is logged
  drive.MakeDirectory("Quor/Data");

  const test_support::ChildResult run = RunWithFaults(drive.root(), {{"CORVANE_FAULT_FAIL", GetParam().fail}});

  EXPECT_EQ(run.exit_code, 1);
  const std::string first = ReadFile(drive.root() + "/KVTERROR.LOG");
  EXPECT_NE(first.find("\noError:genCode      : 21\n"), std::string::npos) << first;
  const std::size_t last_line = first.rfind("\nCalled from MAIN(");
  EXPECT_TRUE(last_line != std::string::npos && first.find('\n', last_line + 1) == first.size() - 1) << first;
  const std::string second = ReadFile(drive.root() + "/KVTERROR.001");
  for (const std::string& line : std::vector<std::string>{"oError:description  : Close error", "oError:filename     : KVTERROR.LOG",
                                                          "oError:subCode      : 1004", std::string("oError:osCode       : ") + GetParam().os_code}) {
    EXPECT_NE(second.find("\n" + line + "\n"), std::string::npos) << line << " missing in\n" << second;
  }
  EXPECT_FALSE(Exists(drive.root() + "/KVTERROR.002"));
  EXPECT_EQ(run.err.rfind(LogWrittenNotice("KVTERROR.001") + "\nError DBFNTX/1001; ", 0), 0u) << run.err;
  EXPECT_TRUE(run.err.ends_with("\nError log in the file KVTERROR.LOG may be incomplete\n")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedLogClose,
                         ::testing::Values(LogFault{"Sync", "fsync:KVTERROR.LOG:1:5", "29"},
                                           LogFault{"Close", "close:KVTERROR.LOG:1:5", "29"}),
                         test_support::CaseName());

}  // namespace
}  // namespace crash_test
