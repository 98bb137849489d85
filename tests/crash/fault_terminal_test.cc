// The program in a real terminal when a sync of the commit fails. A failed
// sync of the table offers no retry, and Ignore leaves the exit procedure to
// roll the table back: the run ends with exit code 1. A failed sync of the
// directory after the journal's removal offers one, and a Retry that syncs
// it mends the failure: the run ends as a success.
#include <gtest/gtest.h>

#include <string>

#include "faulty_run.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "scratch_drive.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace crash_test {
namespace {

using namespace test_support;
using program_test::kTablePath;
using program_test::ScratchDrive;

constexpr char kEnterAlternateScreen[] = "\x1b[?1049h";
constexpr uint32_t kRecords = 50;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FaultInTerminal : public ::testing::Test {
 protected:
  // Starts the program in the pane with `fail` as its CORVANE_FAULT_FAIL and
  // waits for its first alert.
  void Start(const std::string& fail) {
    ASSERT_TRUE(tmux_.started()) << "tmux must be installed";
    tmux_.Resize(250, 25);  // the notice on standard error in one line
    std::string environment;
    for (const auto& [name, value] : FaultEnvironment({{"CORVANE_FAULT_FAIL", fail}})) {
      environment += name + "=" + ShellQuoted(value) + " ";
    }
    tmux_.RunRecorded("cd " + ShellQuoted(dir_.path()) + "; CORVANE_CONSOLE= CORVANE_DRIVE_C=" +
                          ShellQuoted(drive_.root()) + " " + environment + ShellQuoted(AGING_RESET),
                      dir_.File("pane.out"));
    ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();
  }

  // Answers the alert with its third choice and waits until the program has
  // gone on: shown the alert anew, or ended.
  void ChooseThird(int alerts_so_far) {
    tmux_.SendKeys({"Right", "Right", "Enter"});
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      const std::string out = ReadFile(dir_.File("pane.out"));
      int shown = 0;
      for (size_t at = out.find(kEnterAlternateScreen); at != std::string::npos;
           at = out.find(kEnterAlternateScreen, at + 1)) {
        ++shown;
      }
      return shown > alerts_so_far || Contains(tmux_.Screen(), "exit=");
    })) << tmux_.Screen();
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

}  // namespace
}  // namespace crash_test
