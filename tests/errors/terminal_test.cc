// The program in a real terminal: the alert of the open error, Esc, the log, a retry.
#include <gtest/gtest.h>

#include <string>

#include "file_contents.h"
#include "program_runs.h"
#include "scratch_dir.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace errors_test {
namespace {

using namespace test_support;

const char kEnterAlternateScreen[] = "\x1b[?1049h";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeDrive(dir_);
    ASSERT_TRUE(tmux_.started()) << "tmux must be installed";
    // The program waits for the go file, so that the copy of its output
    // is in place before it writes anything. The shell then shows its exit
    // code and keeps the pane alive, since tmux hides the cursor of a dead
    // pane; should the test die first, the server still ends in two minutes.
    tmux_.Run("cd " + ShellQuoted(dir_.path()) + "; until [ -e go ]; do sleep 0.02; done; echo earlier output; " +
              "CORVANE_CONSOLE= CORVANE_DRIVE_C=" + ShellQuoted(drive_) + " " + ShellQuoted(AGING_RESET_PATH) +
              "; echo exit=$?; sleep 120; tmux kill-server");
    // Made here, since the copy starts in the background.
    WriteFile(dir_.File("pane.out"), "");
    tmux_.CopyOutputTo(dir_.File("pane.out"));
    WriteFile(dir_.File("go"), "");
    ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();
  }
  ScratchDir dir_;
  std::string drive_;
  TmuxSession tmux_{"tmux-256color", dir_.path()};
};

TEST_F(TerminalTest, AlertComesBackAfterEscAndExitWritesTheLog) {
  const std::string alert = tmux_.Screen();
  for (const char* part : {"Error DBFNTX/1001", "Description : Open error", "File : VIDF06.DBF",
                           "Operation : DBUSEAREA", "Operating system error : 2",
                           "The system cannot find the file specified.", "Cancel", "Exit with LOG file", "Retry"}) {
    EXPECT_TRUE(Contains(alert, part)) << part << " missing in\n" << alert;
  }
  EXPECT_FALSE(Contains(alert, "Ignore")) << alert;
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "1 0");

  tmux_.SendKeys({"Escape"});
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    const std::string out = ReadFile(dir_.File("pane.out"));
    const std::size_t first = out.find(kEnterAlternateScreen);
    return first != std::string::npos && out.find(kEnterAlternateScreen, first + 1) != std::string::npos;
  })) << "the alert was not shown again";
  ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();

  tmux_.SendKeys({"e"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::string after = tmux_.Screen({.history = true});
  EXPECT_TRUE(Contains(after, "Error log was written to the file KVTERROR.LOG")) << after;
  EXPECT_TRUE(Contains(after, "exit=1\n")) << after;
  EXPECT_LT(after.find("earlier output"), after.find("ERROR LOG of")) << after;
  EXPECT_FALSE(Contains(after, "Exit with LOG file")) << after;
  EXPECT_TRUE(Contains(ReadFile(dir_.File("KVTERROR.LOG")), "\noError:osCode       : 2\n"));
}

TEST_F(TerminalTest, RetryAfterTheTableArrivedFinishesTheJob) {
  ASSERT_TRUE(PlaceSampleTable(drive_));
  tmux_.SendKeys({"Right", "Right", "Enter"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  EXPECT_TRUE(Contains(tmux_.Screen(), "earlier output\nexit=0\n")) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
  EXPECT_TRUE(TableIsReset(drive_));
}

}  // namespace
}  // namespace errors_test
