// The alert on a pseudo-terminal: which key gives which answer, in each of
// the three forms, and what happens when the terminal goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "alert_labels.h"
#include "case_name.h"
#include "console/text_console.h"
#include "pty_session.h"

namespace corvane::console {
namespace {

using test_support::CaseName;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The semicolon splits the message into two lines, which are part of the box's height that the
// cursor cases count on.
constexpr char kText[] = "Disk full;Please choose";
// Shown by every form of the alert once it waits for an answer.
constexpr char kReady[] = "Exit with LOG file";
// Added to the exit code when the child's console says the terminal is lost.
constexpr int kLost = 100;
// Lies outside the answers 0 to 4 and outside kLost plus an answer, 100 to 104, so a console that
// did not open cannot pass for either.
constexpr int kNoConsole = 99;

// The child: the alert on a console that has written nothing yet, then the
// cursor position as the console tracks it.
int AlertAndReportCursor() {
  // This runs in the session's child process; the value returned becomes the exit code that Wait()
  // gives the test.
  std::unique_ptr<TextConsole> console = TextConsole::OpenProcessTerminal();
  if (!console) return kNoConsole;
  const int choice = console->Alert(kText, kLabels);
  // The position is read after Alert() has returned, so it shows where the console believes the
  // cursor is once the box is gone. Row() and Col() are read before this line itself is written
  // and moves the cursor.
  console->Write("row=" + std::to_string(console->Row()) + " col=" + std::to_string(console->Col()) + "\r\n");
  return console->terminal_lost() ? kLost + choice : choice;
}

// One terminal type, the bytes typed at it and the answer they must give. The same struct serves
// the full-screen box, the box below the cursor and the line prompt, because only the terminal
// type selects the form.
struct KeyCase {
  const char* name;
  const char* term;
  const char* keys;
  // Buttons count from 1 and 0 means Esc. It is compared with the whole exit code, so a case also
  // fails if the console did not open (99) or thought the terminal lost (100 or more).
  int choice;
};

class AlertKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(AlertKeysTest, KeysGiveTheChoice) {
  const KeyCase& c = GetParam();
  PtySession session(c.term, 3, AlertAndReportCursor);
  // Typing has to wait until the alert is ready: keys that arrive before the box are dropped, as
  // KeysTypedBeforeTheBoxDoNotAnswerIt checks, and the child would then wait for an answer that
  // had already been sent.
  ASSERT_TRUE(session.WaitFor(kReady)) << session.output();
  session.Type(c.keys);
  EXPECT_EQ(session.Wait(), c.choice) << session.output();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AlternateScreen, AlertKeysTest, testing::Values(
    KeyCase{"EnterChoosesTheFirstButton",        "xterm-256color", "\r",               1},
    KeyCase{"RightThenEnterChoosesTheSecond",    "xterm-256color", "\x1b[C\r",         2},
    KeyCase{"ApplicationModeRightWorksToo",      "xterm-256color", "\x1bOC\r",         2},
    KeyCase{"TabTabEnterChoosesTheThird",        "xterm-256color", "\t\t\r",           3},
    KeyCase{"ShiftTabWrapsToTheLast",            "xterm-256color", "\x1b[Z\r",         4},
    KeyCase{"LeftWrapsToTheLast",                "xterm-256color", "\x1b[D\r",         4},
    KeyCase{"DownThenUpIsBackOnTheFirst",        "xterm-256color", "\x1b[B\x1b[A\r",   1},
    KeyCase{"FirstLetterChooses",                "xterm-256color", "r",                3},
    KeyCase{"FirstLetterIgnoresCase",            "xterm-256color", "I",                4},
    KeyCase{"OtherKeysChangeNothing",            "xterm-256color", "z\x1b[5~\r",       1},
    KeyCase{"EscLeavesWithZero",                 "xterm-256color", "\x1b",             0},
    KeyCase{"EscAfterMovingStillLeavesWithZero", "xterm-256color", "\x1b[C\x1b",       0}),
    CaseName());

// vt100 has no alternate screen, so the box is drawn on the main one. The keys must mean the same
// there, and a few of them are enough to show it.
INSTANTIATE_TEST_SUITE_P(BelowTheCursor, AlertKeysTest, testing::Values(
    KeyCase{"EnterChoosesTheFirstButton",     "vt100", "\r",       1},
    KeyCase{"RightThenEnterChoosesTheSecond", "vt100", "\x1b[C\r", 2},
    KeyCase{"FirstLetterChooses",             "vt100", "i",        4},
    KeyCase{"EscLeavesWithZero",              "vt100", "\x1b",     0}),
    CaseName());

// The prompt takes whole lines, so each answer ends in a line feed, even Esc. In "9\nzap\n4\n"
// there is no ninth button and no label starts with z, so both lines are refused and 4 is the
// answer.
INSTANTIATE_TEST_SUITE_P(LinePrompt, AlertKeysTest, testing::Values(
    KeyCase{"EmptyLineChoosesTheFirst",     "dumb",             "\n",           1},
    KeyCase{"NumberChooses",                "dumb",             "2\n",          2},
    KeyCase{"FirstLetterChooses",           "dumb",             "retry\n",      3},
    KeyCase{"UnknownAnswersAskAgain",       "dumb",             "9\nzap\n4\n",  4},
    KeyCase{"EscLeavesWithZero",            "dumb",             "\x1b\n",       0},
    KeyCase{"UnknownTerminalGetsThePrompt", "no-such-terminal", "3\n",          3}),
    CaseName());
// clang-format on

struct CursorCase {
  const char* name;
  const char* term;
  // The zero-based row that the session reports as the cursor's when the console asks for it.
  int reported_row;
  const char* after;
};

class AlertCursorTest : public testing::TestWithParam<CursorCase> {};

// Esc closes the alert with 0, so an exit code of 0 also proves that the console opened and kept
// its terminal. What is left to check is the position the child prints afterwards.
TEST_P(AlertCursorTest, CursorIsTrackedAcrossTheAlert) {
  const CursorCase& c = GetParam();
  PtySession session(c.term, c.reported_row, AlertAndReportCursor);
  ASSERT_TRUE(session.WaitFor(kReady)) << session.output();
  session.Type("\x1b");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_NE(session.output().find(c.after), std::string::npos) << session.output();
}

// Rows run from 0 to 24. From row 10 the box needs at most row 10 + 6 = 16, so nothing scrolls and
// the row stays 10. From row 22 it would need row 28, four past the last, so the tracked row must
// become 22 - 4 = 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertCursorTest,
    testing::Values(CursorCase{"AlternateScreenLeavesTheCursorWhereItWas", "xterm-256color", 10, "row=10 col=0"},
                    CursorCase{"BoxThatFitsBelowLeavesTheCursorWhereItWas", "vt100", 10, "row=10 col=0"},
                    // Six rows of box below row 22 of 25: the output scrolls up by four.
                    CursorCase{"BoxAtTheBottomScrollsTheOutputUp", "vt100", 22, "row=18 col=0"}),
    CaseName());

TEST(AlertPtyTest, LostTerminalEndsEveryAlertAtOnceWithZero) {
  PtySession session("xterm-256color", 3, [] {
    // As under nohup: the hangup does not end the process, so the alert
    // has to notice by itself.
    signal(SIGHUP, SIG_IGN);
    std::unique_ptr<TextConsole> console = TextConsole::OpenProcessTerminal();
    if (!console) return kNoConsole;
    int choices = 0;
    // The first alert is on screen when the hangup comes; the other two start on a terminal
    // already lost. Summing the answers lets one exit code cover all three, since a single nonzero
    // answer changes the sum.
    for (int i = 0; i < 3; ++i) choices += console->Alert(kText, kLabels);
    return console->terminal_lost() ? kLost + choices : choices;
  });
  ASSERT_TRUE(session.WaitFor(kReady)) << session.output();
  session.Hangup();
  // Exactly 100 means that the loss was noticed and that 0 + 0 + 0 was answered.
  EXPECT_EQ(session.Wait(), kLost);
}

TEST(AlertPtyTest, KeysTypedBeforeTheBoxDoNotAnswerIt) {
  // rxvt has an alternate screen but no cursor query, whose reply would
  // otherwise carry the typed keys away as well.
  PtySession session("rxvt", 3, [] {
    std::unique_ptr<TextConsole> console = TextConsole::OpenProcessTerminal();
    if (!console) return kNoConsole;
    console->Write("typing ahead?\r\n");
    pollfd typed{STDIN_FILENO, POLLIN, 0};
    // Waits up to ten seconds for the early Enter but does not read it, so the key is still
    // pending when Alert() starts. Without this wait the box could be up before the key arrives,
    // and the key would rightly answer it.
    poll(&typed, 1, 10000);
    return console->Alert(kText, kLabels);
  });
  ASSERT_TRUE(session.WaitFor("typing ahead?")) << session.output();
  session.Type("\r");
  ASSERT_TRUE(session.WaitFor(kReady)) << session.output();
  // Right then Enter gives 2, whereas the early Enter would have given 1, so the exit code tells
  // which keys were used.
  session.Type("\x1b[C\r");
  EXPECT_EQ(session.Wait(), 2) << session.output();
}

TEST(AlertPtyTest, InterruptDuringTheAlertPutsTheTerminalBack) {
  PtySession session("xterm-256color", 3, AlertAndReportCursor);
  ASSERT_TRUE(session.WaitFor(kReady)) << session.output();
  session.Type("\x03");
  // A program ended by a signal is reported as 128 plus the signal's number, here 128 + 2 = 130.
  EXPECT_EQ(session.Wait(), 128 + SIGINT);
  // Only output from the box onwards counts, so that sequences sent while the console was starting
  // cannot satisfy the checks. The WaitFor() above guarantees that the text is found; substr()
  // would throw on npos.
  const std::string after_box = session.output().substr(session.output().find(kReady));
  // This sequence leaves the alternate screen, and the next one shows the cursor again.
  EXPECT_NE(after_box.find("\x1b[?1049l"), std::string::npos) << after_box;
  EXPECT_NE(after_box.find("\x1b[?25h"), std::string::npos) << after_box;
  termios settings{};
  // The master side reads the same line settings as the child's terminal, so they can still be
  // checked after the child has ended. Line input and echo must both be on again.
  ASSERT_EQ(tcgetattr(session.master(), &settings), 0);
  EXPECT_NE(settings.c_lflag & ICANON, 0u);
  EXPECT_NE(settings.c_lflag & ECHO, 0u);
}

TEST(AlertPtyTest, ConsoleStartsAtTheCursorTheTerminalReports) {
  PtySession session("xterm-256color", 5, [] {
    std::unique_ptr<TextConsole> console = TextConsole::OpenProcessTerminal();
    if (!console) return kNoConsole;
    // A separate write, so that Col() below is read after these three letters have moved the
    // cursor from column 0 to 3.
    console->Write("abc");
    console->Write("row=" + std::to_string(console->Row()) + " col=" + std::to_string(console->Col()) + "\r\n");
    return 0;
  });
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_NE(session.output().find("row=5 col=3"), std::string::npos) << session.output();
}

struct NoTerminalCase {
  const char* name;
  // 0 is standard input and 1 is standard output; with either one redirected there must be no
  // console.
  int redirected_fd;
};

class NoTerminalTest : public testing::TestWithParam<NoTerminalCase> {};

TEST_P(NoTerminalTest, GivesNoConsole) {
  const int fd = GetParam().redirected_fd;
  PtySession session("xterm-256color", 3, [fd] {
    // Opened for reading and writing so that it can replace either descriptor. The swap happens in
    // the child and before the console is opened, which leaves the test's own input and output
    // alone.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, fd);
    return TextConsole::OpenProcessTerminal() ? 1 : 0;
  });
  EXPECT_EQ(session.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoTerminalTest,
                         testing::Values(NoTerminalCase{"InputNotATerminal", 0},
                                         NoTerminalCase{"OutputNotATerminal", 1}),
                         CaseName());

}  // namespace
}  // namespace corvane::console
