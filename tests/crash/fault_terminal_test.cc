// The program in a real terminal when a sync of the commit fails. A failed
// sync of the table offers no retry, and Ignore leaves the exit procedure to
// roll the table back: the run ends with exit code 1. A failed sync of the
// directory after the journal's removal offers one, and a Retry that syncs
// it mends the failure: the run ends as a success. A stop signal while the
// alert waits (Ctrl-C, a kill, the terminal closed) rolls the table back
// instead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "case_name.h"
#include "faulty_run.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "screen_text.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace crash_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

constexpr uint32_t kRecords = 50;

class FaultInTerminal : public ::testing::Test {
 protected:
  // Starts the program in the pane with `fail` as its CORVANE_FAULT_FAIL and
  // waits for its first alert; `shell_setup` runs in the pane's shell first.
  void Start(const std::string& fail, const std::string& shell_setup = "") {
    ASSERT_TRUE(tmux_.started()) << "tmux must be installed";
    tmux_.Resize(250, 25);  // the notice on standard error in one line
    std::string environment;
    for (const auto& [name, value] : FaultEnvironment({{"CORVANE_FAULT_FAIL", fail}})) {
      environment += name + "=" + ShellQuoted(value) + " ";
    }
    tmux_.RunRecorded(shell_setup + "cd " + ShellQuoted(dir_.path()) + "; CORVANE_CONSOLE= CORVANE_DRIVE_C=" +
                          ShellQuoted(drive_.root()) + " " + environment + ShellQuoted(AGING_RESET),
                      dir_.File("pane.out"));
    ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();
  }

  // Answers the alert with its third choice and waits until the program has
  // gone on: shown the alert anew, or ended.
  void ChooseThird(int alerts_so_far) {
    tmux_.SendKeys({"Right", "Right", "Enter"});
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      return AlternateScreensEntered(ReadFile(dir_.File("pane.out"))) > alerts_so_far ||
             Contains(tmux_.Screen(), "exit=");
    })) << tmux_.Screen();
  }

  // The program's process: the one child of the pane's shell.
  pid_t ProgramPid() {
    const std::string shell = tmux_.Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

  ScratchDir dir_;
  ScratchDrive drive_;
  const std::string original_ = SampleTable(kRecords);
  const std::string table_ = drive_.Put(kTablePath, original_);
  TmuxSession tmux_{"tmux-256color", dir_.path()};
};

TEST_F(FaultInTerminal, FailedTableSyncAnsweredIgnoreIsRolledBackAndEndsWithExitCodeOne) {
  Start("fdatasync:VIDF06.DBF:1:5");
  const std::string alert = tmux_.Screen();
  for (const char* part : {"Description : Commit error", "Operation : DBCOMMIT", "Ignore"}) {
    EXPECT_TRUE(Contains(alert, part)) << part << " missing in\n" << alert;
  }
  EXPECT_FALSE(Contains(alert, "Retry")) << "a failed sync of the table is never tried again\n" << alert;

  ChooseThird(1);  // Ignore; the close commits again and fails the same way
  ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();
  EXPECT_TRUE(Contains(tmux_.Screen(), "Operation : DBCLOSEAREA")) << tmux_.Screen();
  ChooseThird(2);
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  const std::string after = tmux_.Screen({.history = true});
  EXPECT_TRUE(Contains(after, "exit=1\n")) << after;
  EXPECT_TRUE(Contains(after, "aging-reset: a table was not written safely (VIDF06.DBF: cannot make the changes to " +
                                  table_ + " durable; roll back: Input/output error); the run ends with exit code 1"))
      << after;
  EXPECT_EQ(ReadFile(table_), original_) << "the exit procedure rolls the table back";
  EXPECT_FALSE(Exists(table_ + "-journal"));
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
}

TEST_F(FaultInTerminal, FailedDirectorySyncMendedByRetryEndsWithExitCodeZero) {
  ScratchDrive clean;
  clean.Put(kTablePath, original_);
  ASSERT_EQ(RunWithFaults(clean.root(), {}).exit_code, 0);
  const std::string reset = ReadFile(clean.root() + "/" + kTablePath);

  // The second sync of the data directory: after the journal's removal.
  Start("fsync:/Quor/Data:2:5");
  const std::string alert = tmux_.Screen();
  for (const char* part : {"Description : Commit error", "Operation : DBCOMMIT", "Retry", "Ignore"}) {
    EXPECT_TRUE(Contains(alert, part)) << part << " missing in\n" << alert;
  }
  ChooseThird(1);  // Retry
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  const std::string after = tmux_.Screen({.history = true});
  EXPECT_TRUE(Contains(after, "exit=0\n")) << after;
  EXPECT_FALSE(Contains(after, "not written safely")) << after;
  EXPECT_EQ(WithoutDate(ReadFile(table_)), WithoutDate(reset));
  EXPECT_FALSE(Exists(table_ + "-journal"));
}

// How a stop reaches the program while its alert waits.
struct AlertStop {
  const char* name;
  int signal_number;
  bool typed;  // Ctrl-C at the alert, else a kill from outside
  // Run in the pane's shell first. Ctrl-C interrupts the pane's whole
  // process group: the shell that reports the exit status must outlive it,
  // and a trap, unlike an ignored signal, is not inherited by the program.
  const char* shell_setup = "trap true INT; ";
};

class StopAtTheAlert : public FaultInTerminal, public ::testing::WithParamInterface<AlertStop> {};

TEST_P(StopAtTheAlert, RollsBackShowsTheErrorGivesTheTerminalBackAndEndsByTheSignal) {
  const AlertStop& c = GetParam();
  Start("fdatasync:VIDF06.DBF:1:5", c.shell_setup);
  if (c.typed) {
    tmux_.SendKeys({"C-c"});
  } else {
    const pid_t program = ProgramPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, c.signal_number), 0);
  }
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  EXPECT_EQ(tmux_.ExitStatus(), std::to_string(128 + c.signal_number));
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "0 1") << "main screen, cursor shown";
  const std::string after = tmux_.Screen({.history = true});
  const std::string line = std::string("aging-reset: stopped by SIG") + sigabbrev_np(c.signal_number) +
                           "; VIDF06.DBF was rolled back to its last commit; the error on screen was: ";
  const size_t at = after.find(line);
  ASSERT_NE(at, std::string::npos) << after;
  EXPECT_TRUE(Contains(after.substr(at), "Description : Commit error")) << after;
  EXPECT_TRUE(ReadFile(table_) == original_) << "the table is rolled back";
  EXPECT_FALSE(Exists(table_ + "-journal"));
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
}

INSTANTIATE_TEST_SUITE_P(Stops, StopAtTheAlert,
                         ::testing::Values(AlertStop{"CtrlCTyped", SIGINT, true},
                                           // The terminal's signal keys off: Ctrl-C arrives as a key.
                                           AlertStop{"CtrlCReadAsAKey", SIGINT, true, "stty -isig; "},
                                           AlertStop{"TermFromOutside", SIGTERM, false},
                                           AlertStop{"Usr1FromOutside", SIGUSR1, false},
                                           AlertStop{"AlarmFromOutside", SIGALRM, false}),
                         CaseName());

TEST_F(FaultInTerminal, TerminalClosedUnderTheAlertIsAHangupThatRollsBack) {
  Start("fdatasync:VIDF06.DBF:1:5");
  const pid_t program = ProgramPid();
  ASSERT_GT(program, 0);
  tmux_.KillServer();
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    std::ifstream status("/proc/" + std::to_string(program) + "/stat");
    std::string pid, name, state;
    status >> pid >> name >> state;
    return !status || state == "Z";
  })) << "the program did not end";

  // A lost terminal would end with the log, and the exit procedure's commit.
  EXPECT_TRUE(ReadFile(table_) == original_) << "the table is rolled back";
  EXPECT_FALSE(Exists(table_ + "-journal"));
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
}

}  // namespace
}  // namespace crash_test
