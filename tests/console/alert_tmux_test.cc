// The alert as a person sees it: alert-demo in a real terminal (a tmux pane),
// keys typed, the screen read back.
#include <gtest/gtest.h>

#include <string>

#include "screen_text.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace corvane::console {
namespace {

using test_support::Contains;
using test_support::ShellQuoted;
using test_support::TmuxSession;

// The semicolon splits this into two rows of text.
constexpr char kText[] = "A runtime error happened;Choose what to do";

// alert-demo with the usual four labels, then a shell that prints its exit
// code (which ExitStatus() reads) and keeps the pane alive, so that the
// terminal can be looked at after the program ended (tmux hides the cursor
// of a dead pane).
std::string DemoCommand() {
  // The text must be quoted, or the shell would end the command at its semicolon. The exit code is
  // echoed straight after the program, before sleep takes the place of the shell.
  return ShellQuoted(ALERT_DEMO_PATH) + " " + ShellQuoted(kText) +
         " Cancel 'Exit with LOG file' Retry Ignore; echo exit=$?; exec sleep 600";
}

TEST(AlertTmuxTest, BoxOverTheOutputThenTheMainScreenComesBackUntouched) {
  TmuxSession pane("tmux-256color");
  ASSERT_TRUE(pane.started()) << "tmux must be installed";
  pane.Run(DemoCommand());
  ASSERT_TRUE(pane.WaitForText("Exit with LOG file")) << pane.Screen();

  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "1 0");
  const std::string during = pane.Screen();
  for (const char* part :
       {"output line 1 before the alert", "output line 3 before the alert", "A runtime error happened",
        "Choose what to do", "Cancel", "Retry", "Ignore", "\xe2\x94\x8c", "\xe2\x94\x98"}) {
    EXPECT_TRUE(Contains(during, part)) << part << " missing in\n" << during;
  }
  EXPECT_TRUE(Contains(pane.Screen({.attributes = true}), "\x1b[7m Cancel ")) << pane.Screen({.attributes = true});

  pane.SendKeys({"Right"});
  ASSERT_TRUE(pane.WaitUntil([&] {
    return Contains(pane.Screen({.attributes = true}), "\x1b[7m Exit with LOG file ");
  })) << pane.Screen({.attributes = true});
  pane.SendKeys({"Enter"});
  ASSERT_TRUE(pane.WaitForText("exit=2")) << pane.Screen();

  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::string after = pane.Screen();
  EXPECT_EQ(after.rfind("output line 1 before the alert\n"
                        "output line 2 before the alert\n"
                        "output line 3 before the alert\n"
                        "choice=2\n"
                        "exit=2\n",
                        0),
            0u)
      << after;
  EXPECT_FALSE(Contains(after, "A runtime error happened")) << after;
}

TEST(AlertTmuxTest, EscLeavesTheAlertWithoutAChoice) {
  TmuxSession pane("tmux-256color");
  ASSERT_TRUE(pane.started()) << "tmux must be installed";
  pane.Run(DemoCommand());
  ASSERT_TRUE(pane.WaitForText("Exit with LOG file")) << pane.Screen();
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), "0") << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_TRUE(Contains(pane.Screen(), "output line 3 before the alert\nchoice=0\n")) << pane.Screen();
}

TEST(AlertTmuxTest, NewWindowSizeCentresTheBoxAgainOverTheOutput) {
  TmuxSession pane("tmux-256color");
  ASSERT_TRUE(pane.started()) << "tmux must be installed";
  pane.Run(DemoCommand());
  ASSERT_TRUE(pane.WaitForText("Exit with LOG file")) << pane.Screen();
  pane.Resize(60, 15);
  // The box is 53 cells wide and six rows high: on 60x15 its top left corner
  // is at row 4, column 3 (it was at row 9, column 13).
  const auto top_border_row = [&] {
    const std::string screen = pane.Screen();
    std::size_t line_start = 0;
    for (int row = 0; row < 4; ++row) line_start = screen.find('\n', line_start) + 1;
    return screen.substr(line_start, screen.find('\n', line_start) - line_start);
  };
  ASSERT_TRUE(pane.WaitUntil([&] { return top_border_row().rfind("   \xe2\x94\x8c", 0) == 0; })) << pane.Screen();
  EXPECT_TRUE(Contains(pane.Screen(), "output line 3 before the alert")) << pane.Screen();
  pane.SendKeys({"Enter"});
  EXPECT_EQ(pane.ExitStatus(), "1") << pane.Screen();
}

TEST(AlertTmuxTest, WithoutAlternateScreenTheBoxBelowTheOutputIsErasedAfterwards) {
  TmuxSession pane("vt100");
  ASSERT_TRUE(pane.started()) << "tmux must be installed";
  pane.Run(DemoCommand());
  ASSERT_TRUE(pane.WaitForText("Exit with LOG file")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  const std::string during = pane.Screen();
  EXPECT_LT(during.find("output line 3 before the alert"), during.find("A runtime error")) << during;
  pane.SendKeys({"r"});
  ASSERT_TRUE(pane.WaitForText("exit=3")) << pane.Screen();
  const std::string after = pane.Screen();
  EXPECT_TRUE(Contains(after,
                       "output line 1 before the alert\n"
                       "output line 2 before the alert\n"
                       "output line 3 before the alert\n"
                       "choice=3\n"
                       "exit=3\n"))
      << after;
  EXPECT_FALSE(Contains(after, "A runtime error happened")) << after;
  EXPECT_FALSE(Contains(after, "Ignore")) << after;
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
}

}  // namespace
}  // namespace corvane::console
