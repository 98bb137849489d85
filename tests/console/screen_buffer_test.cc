/*
 * Checks a model of a terminal screen: text goes in, and the rows and the cursor are compared with
 * what a terminal would show. The table-driven cases start from an empty screen and make one Feed
 * call each; the tests after them move, scroll and resize directly. Rows and columns count from 0,
 * and sizes are given as rows, then columns.
 */
#include "console/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"

namespace corvane::console {
namespace {

using test_support::CaseName;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// Takes blank rows too, so that a stray character on any row fails the comparison. Blanks after
// the last character are not expected back: "abc" stands for a whole row of ten cells.
std::vector<std::string> Lines(const ScreenBuffer& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < screen.rows(); ++row) lines.push_back(screen.Line(row));
  return lines;
}

// The vector comparison covers the length as well, so `lines` needs one entry per screen row, ""
// for a blank one.
struct FeedCase {
  const char* name;
  int rows;
  int cols;
  // When true, a line feed also returns to column 0: "ab\ncd" puts "cd" at column 0, otherwise at
  // column 2.
  bool newline_returns;
  const char* input;
  std::vector<std::string> lines;
  int row;
  // After a full line this stays on the last column, 3 in a row of 4 cells; only the next
  // character wraps.
  int col;
};

class ScreenBufferFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(ScreenBufferFeedTest, TracksTextAndCursorLikeTheTerminal) {
  const FeedCase& c = GetParam();
  ScreenBuffer screen(c.rows, c.cols, c.newline_returns);
  screen.Feed(c.input);
  EXPECT_EQ(Lines(screen), c.lines);
  EXPECT_EQ(screen.row(), c.row);
  EXPECT_EQ(screen.col(), c.col);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ScreenBufferFeedTest, testing::Values(
    FeedCase{"PrintableTextAdvances",
             3, 10, true, "abc", {"abc", "", ""}, 0, 3},
    FeedCase{"CrLfStartsTheNextLine",
             3, 10, true, "ab\r\ncd", {"ab", "cd", ""}, 1, 2},
    FeedCase{"CarriageReturnOverwrites",
             3, 10, true, "abc\rX", {"Xbc", "", ""}, 0, 1},
    FeedCase{"LineFeedAloneKeepsTheColumn",
             3, 10, false, "ab\ncd", {"ab", "  cd", ""}, 1, 4},
    FeedCase{"LineFeedReturnsWhenTheTerminalMapsIt",
             3, 10, true, "ab\ncd", {"ab", "cd", ""}, 1, 2},
    FeedCase{"BackspaceStopsAtColumnZero",
             3, 10, true, "ab\b\b\bX", {"Xb", "", ""}, 0, 1},
    FeedCase{"BellAndOtherControlsLeaveTheScreenAlone",
             3, 10, true, "a\ab\x01" "c\x1b", {"abc", "", ""}, 0, 3},
    FeedCase{"TabGoesToTheNextMultipleOfEight",
             3, 20, true, "a\tb", {"a       b", "", ""}, 0, 9},
    FeedCase{"TabStopsAtTheLastColumn",
             3, 10, true, "a\t\tb", {"a        b", "", ""}, 0, 9},
    FeedCase{"FullLineKeepsTheCursorInTheLastColumn",
             3, 4, true, "abcd", {"abcd", "", ""}, 0, 3},
    FeedCase{"NextCharacterAfterAFullLineWraps",
             3, 4, true, "abcde", {"abcd", "e", ""}, 1, 1},
    FeedCase{"CrLfAfterAFullLineLeavesNoBlankLine",
             3, 4, true, "abcd\r\nef", {"abcd", "ef", ""}, 1, 2},
    FeedCase{"LineFeedOnTheLastRowScrolls",
             2, 10, true, "a\r\nb\r\nc", {"b", "c"}, 1, 1},
    FeedCase{"WrapOnTheLastRowScrolls",
             2, 3, true, "abcdefg", {"def", "g"}, 1, 1},
    FeedCase{"Utf8CharacterTakesOneCell",
             2, 10, true, "\xc3\xa9\xe2\x94\x80x", {"\xc3\xa9\xe2\x94\x80x", ""}, 0, 3}),
    CaseName());
// clang-format on

TEST(ScreenBufferTest, MoveToClampsToTheScreen) {
  ScreenBuffer screen(5, 10, true);
  // Rows end at 4 here, so 7 becomes 4, and -3 becomes 0.
  screen.MoveTo(7, -3);
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.col(), 0);
  screen.MoveTo(2, 3);
  screen.Feed("x");
  EXPECT_EQ(screen.Line(2), "   x");
}

TEST(ScreenBufferTest, ScrollUpMovesContentAndCursorTogether) {
  ScreenBuffer screen(4, 10, true);
  screen.Feed("one\r\ntwo\r\nthree");
  // The cursor stands at row 2, column 5 after "three"; two rows up makes that row 0, same column.
  screen.ScrollUp(2);
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{"three", "", "", ""}));
  EXPECT_EQ(screen.row(), 0);
  EXPECT_EQ(screen.col(), 5);
}

TEST(ScreenBufferTest, ShorterScreenDropsTopRowsSoTheCursorRowStays) {
  ScreenBuffer screen(4, 10, true);
  screen.Feed("one\r\ntwo\r\nthree\r\nfour");
  // The cursor at row 3, column 4 must fit into 2 rows of 3 cells: two rows go from the top, which
  // makes its row 1, and the column is cut to 2.
  screen.Resize(2, 3);
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{"thr", "fou"}));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 2);
}

TEST(ScreenBufferTest, LargerScreenKeepsContentTopLeft) {
  ScreenBuffer screen(2, 4, true);
  screen.Feed("ab\r\ncd");
  screen.Resize(3, 8);
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{"ab", "cd", ""}));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 2);
}

}  // namespace
}  // namespace corvane::console
