// The program in a real terminal: the alert of the open error, Esc, the log, a retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "file_contents.h"
#include "program_runs.h"
#include "repeated_text.h"
#include "scratch_dir.h"
#include "screen_text.h"
#include "shell_quoted.h"
#include "tmux_session.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeDrive(dir_);
    ASSERT_TRUE(tmux_.started()) << "tmux must be installed";
  }
  // Runs the program in the pane with drive C at `drive_word` (a word of
  // the shell) and `environment` (assignments of the shell), its output
  // copied to pane.out, and waits for its alert.
  void Launch(const std::string& drive_word, const std::string& environment = "") {
    tmux_.RunRecorded("cd " + ShellQuoted(dir_.path()) + "; echo earlier output; " + environment +
                          " CORVANE_CONSOLE= CORVANE_DRIVE_C=" + drive_word + " " + ShellQuoted(AGING_RESET_PATH),
                      dir_.File("pane.out"));
    ASSERT_TRUE(tmux_.WaitForText("Exit with LOG file")) << tmux_.Screen();
  }
  ScratchDir dir_;
  std::string drive_;
  TmuxSession tmux_{"tmux-256color", dir_.path()};
};

TEST_F(TerminalTest, AlertComesBackAfterEscAndExitWritesTheLog) {
  Launch(ShellQuoted(drive_));
  const std::string alert = tmux_.Screen();
  for (const char* part : {"Error DBFNTX/1001", "Description : Open error", "File : VIDF06.DBF",
                           "Operation : DBUSEAREA", "Operating system error : 2",
                           "The system cannot find the file specified.", "Cancel", "Exit with LOG file", "Retry"}) {
    EXPECT_TRUE(Contains(alert, part)) << part << " missing in\n" << alert;
  }
  EXPECT_FALSE(Contains(alert, "Ignore")) << alert;
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "1 0");

  tmux_.SendKeys({"Escape"});
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return AlternateScreensEntered(ReadFile(dir_.File("pane.out"))) >= 2; }))
      << "the alert was not shown again";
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

TEST_F(TerminalTest, CancelLeavesTheErrorsLineOnTheScreenGivenBack) {
  Launch(ShellQuoted(drive_));
  tmux_.SendKeys({"Enter"});  // Cancel, the first choice
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  // The line, whole, after the last byte of the screen's alert.
  const std::string output = ReadFile(dir_.File("pane.out"));
  const std::string line = "aging-reset: The table file " + TablePath(drive_) +
                           " does not exist; Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; "
                           "Operation : DBUSEAREA; Thread ID : 1; File not found; Operating system error : 2; The "
                           "system cannot find the file specified.; cancelled at the alert, no error log was written";
  const std::size_t at = output.rfind(line);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_GT(at, output.rfind("Exit with LOG file")) << output;
  EXPECT_TRUE(Contains(tmux_.Screen({.history = true}), "exit=1\n")) << tmux_.Screen({.history = true});
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
}

TEST_F(TerminalTest, RetryAfterTheTableArrivedFinishesTheJob) {
  Launch(ShellQuoted(drive_));
  ASSERT_TRUE(PlaceSampleTable(drive_));
  tmux_.SendKeys({"Right", "Right", "Enter"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();

  EXPECT_TRUE(Contains(tmux_.Screen(), "earlier output\nexit=0\n")) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(Exists(dir_.File("KVTERROR.LOG")));
  EXPECT_TRUE(TableIsReset(drive_));
}

// The rows of the alert's box on a captured screen, top border to bottom,
// drawn with box characters or, outside a UTF-8 locale, with "+-|".
std::vector<std::string> BoxRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);) {
    const bool border = Contains(line, "\xe2\x94\x8c") || Contains(line, "\xe2\x94\x94") || Contains(line, "+-");
    if (rows.empty() && !border) continue;  // not yet at the top
    rows.push_back(line);
    if (border && rows.size() > 1) break;  // the bottom border
  }
  return rows;
}

// The cells before the last character of a line: where its right border
// is. The lines hold ASCII, accented letters, box characters and CJK
// (U+3000 and up, the only ones two cells wide among them).
long RightBorderColumn(const std::string& line) {
  const std::size_t last = line.find_last_not_of(' ');
  std::size_t start = last;
  while (start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) --start;
  long cells = 0;
  for (std::size_t i = 0; i < start; ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte & 0xC0) == 0x80) continue;
    cells += byte >= 0xE3 ? 2 : 1;  // E3 80 80 is U+3000
  }
  return cells;
}

// Rows of a box whose right borders all stand in one column.
::testing::AssertionResult BordersLineUp(const std::vector<std::string>& box) {
  if (box.size() < 5) return ::testing::AssertionFailure() << "no box";
  for (const std::string& row : box) {
    if (RightBorderColumn(row) != RightBorderColumn(box[0])) return ::testing::AssertionFailure() << row;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TerminalTest, ControlCharactersFromOutsideAreShownEscapedInTheAlertAndTheLog) {
  // Drive C named with a colour and blink sequence and a title sequence,
  // relative to the pane's directory so that the path stays on one line.
  std::filesystem::create_directories(dir_.File("d\x1b[5;31m\x1b]2;owned\x07/Quor/Data"));
  const std::string title_before = tmux_.Format("#{pane_title}");
  Launch("\"$(printf 'd\\033[5;31m\\033]2;owned\\007')\"");
  const std::string shown = "d\\x1B[5;31m\\x1B]2;owned\\x07/Quor/Data/VIDF06.DBF";

  // The alert breaks lines at the path's own ";", as at every ";" of the text.
  const std::string attributes = tmux_.Screen({.attributes = true});
  for (const char* part : {"d\\x1B[5 ", "31m\\x1B]2 ", "owned\\x07/Quor/Data/VIDF06.DBF does not "}) {
    EXPECT_TRUE(Contains(attributes, part)) << part << " missing in\n" << attributes;
  }
  EXPECT_FALSE(Contains(attributes, "\x1b[5m")) << "blinking";
  EXPECT_FALSE(Contains(attributes, "\x1b[31m")) << "red";
  EXPECT_TRUE(BordersLineUp(BoxRows(tmux_.Screen()))) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{pane_title}"), title_before);

  tmux_.SendKeys({"e"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();
  EXPECT_TRUE(Contains(ReadFile(dir_.File("KVTERROR.LOG")),
                       "\noError:cargo        : {The table file " + shown + " does not exist, 2, File not found}\n"));
  // The log's echo on the screen, too, was escaped.
  EXPECT_TRUE(Contains(tmux_.Screen({.history = true}), "{The table file d\\x1B[5;31m\\x1B]2;owned"));
  EXPECT_EQ(tmux_.Format("#{pane_title}"), title_before);
  EXPECT_FALSE(Contains(ReadFile(dir_.File("pane.out")), "\x1b]2;owned"));
}

// A data directory named in another script than ASCII, and the rows of the
// alert that show "The table file <path> does not exist".
struct DirectoryCase {
  const char* name;
  std::string directory;
  std::vector<std::string> rows;
};

class NamedDirectoryTest : public TerminalTest, public ::testing::WithParamInterface<DirectoryCase> {};

// The message's lines are cut between characters, never inside one, and
// the alert's cells counted the same without a locale (as under cron).
TEST_P(NamedDirectoryTest, AlertShowsEveryCharacterWholeWithoutALocale) {
  std::filesystem::create_directories(dir_.File(GetParam().directory + "/Quor/Data"));
  Launch(ShellQuoted(GetParam().directory), "LC_ALL=C LANG=");

  const std::string screen = tmux_.Screen();
  for (const std::string& row : GetParam().rows) {
    EXPECT_TRUE(Contains(screen, " " + row + " ")) << row << " missing in\n" << screen;
  }
  EXPECT_FALSE(Contains(screen, "\\x")) << screen;
  EXPECT_TRUE(BordersLineUp(BoxRows(screen))) << screen;

  tmux_.SendKeys({"e"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();
}

INSTANTIATE_TEST_SUITE_P(Scripts, NamedDirectoryTest,
                         ::testing::Values(
                             // The path, 62 characters in 102 bytes, is cut after 50 characters.
                             DirectoryCase{"Accented",
                                           "a" + Repeated("é", 40),
                                           {"The table file", "a" + Repeated("é", 40) + "/Quor/Dat",
                                            "a/VIDF06.DBF does not exist"}},
                             // The path cut after 50 characters is still 94 cells, wider than the
                             // 76 the box has room for: the alert wraps it again, by cells.
                             DirectoryCase{"Wide",
                                           Repeated("日本語データ", 7) + "読込",
                                           {"The table file", Repeated("日本語データ", 6) + "日本",
                                            "語データ読込/Quor/", "Data/VIDF06.DBF does not exist"}}),
                         CaseName());

TEST_F(TerminalTest, TableInUseAlertShowsTheWholeSystemMessageOn80Columns) {
  ASSERT_TRUE(PlaceSampleTable(drive_));
  const HeldTable held(drive_);
  ASSERT_TRUE(held.held());
  Launch(ShellQuoted(drive_));

  // The widest row, 70 cells, makes the box 74 wide, 3 cells from the left.
  const std::string border = "\xe2\x94\x82";
  const std::string expected =
      "   " + border + " The process cannot access the file because it is being used by another " + border + "\n" +
      "   " + border + " " + std::string(31, ' ') + "process." + std::string(31, ' ') + " " + border + "\n";
  EXPECT_TRUE(Contains(tmux_.Screen(), expected)) << tmux_.Screen();

  tmux_.SendKeys({"e"});
  ASSERT_TRUE(tmux_.WaitForText("exit=")) << tmux_.Screen();
}

}  // namespace
}  // namespace errors_test
