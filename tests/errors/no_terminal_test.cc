// The program without a terminal: no dialog, the log written, the error and the notice on stderr, code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "file_contents.h"
#include "logged_error.h"
#include "program_runs.h"
#include "scratch_dir.h"

namespace errors_test {
namespace {

using namespace test_support;

const std::string kSeparator(78, '-');

class NoTerminalTest : public ::testing::Test, protected ProgramPlaces {
 protected:
  // The program with standard input /dev/null and its output in pipes.
  ChildResult RunProgram(std::vector<std::string> argv) const {
    ChildRequest request = ProgramRequest("");
    request.argv = std::move(argv);
    return RunChild(request);
  }
  std::string Log() const { return ReadFile(work_ + "/KVTERROR.LOG"); }
};

TEST_F(NoTerminalTest, MissingTableWritesTheLogAndEndsWithCode1) {
  const ChildResult run = RunProgram({AGING_RESET_PATH});

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  // The cause first in one line before the notice, the cargo's text unwrapped.
  EXPECT_EQ(run.err, LoggedErrorOutput("aging-reset",
                                       "The table file " + TablePath(drive_) +
                                           " does not exist; Error DBFNTX/1001; Description : Open error; "
                                           "File : VIDF06.DBF; Operation : DBUSEAREA; Thread ID : 1; File not "
                                           "found; Operating system error : 2; The system cannot find the file "
                                           "specified.",
                                       work_));
  const std::string log = Log();
  EXPECT_NE(log.find("\noError:osCode       : 2\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\noError:cargo        : {The table file " + TablePath(drive_) +
                     " does not exist, 2, File not found}\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\nCALLSTACK:\n" + kSeparator + "\nCalled from MAIN("), std::string::npos) << log;
}

TEST_F(NoTerminalTest, TableHeldByAnotherProgramLogsTheSharingViolation) {
  ASSERT_TRUE(PlaceSampleTable(drive_));
  ChildResult run;
  {
    const HeldTable held(drive_);
    ASSERT_TRUE(held.held());
    run = RunProgram({AGING_RESET_PATH});
  }

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, LoggedErrorOutput("aging-reset", kHeldTableMessage, work_));
  const std::string log = Log();
  EXPECT_NE(log.find("\noError:osCode       : 32\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\noError:cargo        : {The table is in use by another program and cannot be opened "
                     "for exclusive use, 32, Sharing violation}\n"),
            std::string::npos)
      << log;
  // The system's text for the code is for the dialog, not for the log.
  EXPECT_EQ(log.find("The process cannot access the file"), std::string::npos) << log;
}

TEST_F(NoTerminalTest, DirectoryThatTakesNoFileEndsWithoutLogButTellsTheError) {
  ASSERT_TRUE(PlaceSampleTable(drive_));
  // A current directory removed after the change into it takes no new file,
  // not even from root, who is not stopped by permission bits.
  std::filesystem::create_directory(dir_.File("gone"));
  ChildResult run;
  {
    const HeldTable held(drive_);
    ASSERT_TRUE(held.held());
    run = RunProgram(
        {"/bin/sh", "-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\"", "sh", dir_.File("gone"), AGING_RESET_PATH});
  }
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  // The line says which directory took no log and why, then the notice.
  EXPECT_EQ(run.err, std::string("aging-reset: ") + kHeldTableMessage +
                         "; cannot write an error log in the working directory: No such file or directory"
                         "\n\n\rUnable to open error log file");
}

}  // namespace
}  // namespace errors_test
