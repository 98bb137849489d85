// The terminal lost while the alert waits, with no signal to tell (the
// program ignores hangups, as under nohup): the run goes on as without a
// terminal, with the log written, the message on standard error and exit
// code 1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "file_contents.h"
#include "logged_error.h"
#include "program_runs.h"
#include "scratch_dir.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

struct LossCase {
  const char* name;
  const char* term;
  std::function<void(TmuxSession&)> lose;
};

class LostTerminalTest : public ::testing::TestWithParam<LossCase> {
 protected:
  ScratchDir dir_;
  const std::string drive_ = MakeDrive(dir_);
  TmuxSession tmux_{GetParam().term, dir_.path()};
};

TEST_P(LostTerminalTest, RunEndsWithTheLogAndTheMessageOnStandardError) {
  ASSERT_TRUE(tmux_.started()) << "tmux must be installed";
  // Standard error and the exit code go to files, which outlive the pane.
  tmux_.Run("cd " + ShellQuoted(dir_.path()) + "; trap '' HUP; CORVANE_CONSOLE= CORVANE_DRIVE_C=" +
            ShellQuoted(drive_) + " " + ShellQuoted(AGING_RESET_PATH) + " 2>err.txt; echo $? >rc.txt");
  ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();

  GetParam().lose(tmux_);
  const std::string rc = dir_.File("rc.txt");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Exists(rc) && ReadFile(rc).find('\n') != std::string::npos; }))
      << "the run did not end";

  EXPECT_EQ(ReadFile(rc), "1\n");
  const std::string err = ReadFile(dir_.File("err.txt"));
  EXPECT_EQ(err.rfind("aging-reset: the terminal can no longer be read or written\nError DBFNTX/1001\n", 0), 0u) << err;
  EXPECT_NE(err.find("\nThe system cannot find the file specified.\n"), std::string::npos) << err;
  EXPECT_TRUE(err.ends_with(LogWrittenNotice())) << err;
  const std::string log = ReadFile(dir_.File("KVTERROR.LOG"));
  EXPECT_NE(log.find("\noError:genCode      : 21\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nCalled from MAIN("), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Losses, LostTerminalTest,
                         ::testing::Values(LossCase{"CtrlDAtADumbTerminalsPrompt", "dumb",
                                                    [](TmuxSession& tmux) { tmux.SendKeys({"C-d"}); }},
                                           LossCase{"TerminalClosed", "tmux-256color",
                                                    [](TmuxSession& tmux) { tmux.KillServer(); }}),
                         CaseName());

}  // namespace
}  // namespace errors_test
