/*
 * Checks how alert text is split, measured in terminal cells and laid out as a framed box with
 * centred text and a row of buttons. The cases call the layout with a given screen size and read
 * the box it returns, so no terminal is needed. Positions in the box are screen coordinates while
 * its rows are indexed from its own corner, hence the subtractions of box.top and box.left. The
 * helpers that cut rows apart use FitToWidth, itself under test here, so a change to it can also
 * show up in the layout cases.
 */
#include "console/alert_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alert_labels.h"
#include "case_name.h"

namespace corvane::console {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The cells of `row` from `col` on, `width` of them.
std::string CellsAt(const std::string& row, int col, int width) {
  // The prefix that fills col cells gives the byte offset to start from, since a cell may take
  // several bytes. If a wide character straddled col, the prefix would stop before it and the
  // result would start one cell early.
  return FitToWidth(row.substr(FitToWidth(row, col).size()), width);
}

TEST(AlertBoxTest, SplitsTextAtSemicolons) {
  EXPECT_EQ(SplitAlertText("one;two;;four"), (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_EQ(SplitAlertText("single"), (std::vector<std::string>{"single"}));
}

// Cells from the system's own table: this test, like a job under cron, runs in the "C" locale.
TEST(AlertBoxTest, WidthCountsCellsNotBytes) {
  EXPECT_EQ(DisplayWidth("abc"), 3);
  EXPECT_EQ(DisplayWidth("─é"), 2);
  EXPECT_EQ(DisplayWidth("日本語データ"), 12);
  EXPECT_EQ(DisplayWidth("ＡＢ한글"), 8);       // fullwidth forms, Hangul syllables
  EXPECT_EQ(DisplayWidth("e\u0301\u0323"), 1);  // a letter with two combining accents
  EXPECT_EQ(DisplayWidth("\xc3\xa9\xc3"), 2);   // a stray byte takes a cell
  EXPECT_EQ(FitToWidth("ééé", 2), "éé");
  // The second character would need cells 3 and 4, so it is left out whole and the result is
  // narrower than asked. In the next two lines an accent goes with its dropped letter, and a short
  // text is not padded.
  EXPECT_EQ(FitToWidth("日本", 3), "日");
  EXPECT_EQ(FitToWidth("ae\u0301", 1), "a");
  EXPECT_EQ(FitToWidth("ab", 5), "ab");
}

TEST(AlertBoxTest, BoxIsCentredWithTextThenBlankRowThenButtons) {
  const AlertBox box = LayoutAlertBox("Disk full;Try again?", kLabels, 25, 80, true);
  ASSERT_EQ(box.height, 6);
  ASSERT_EQ(box.rows.size(), 6u);
  // Six rows are two of frame, two of text, one blank and one of buttons. The division rounds
  // down: top is 9, with 9 rows above the box and 10 below.
  EXPECT_EQ(box.top, (25 - 6) / 2);
  EXPECT_EQ(box.left, (80 - box.width) / 2);
  for (const std::string& row : box.rows) EXPECT_EQ(DisplayWidth(row), box.width);
  EXPECT_EQ(box.rows[0].substr(0, 3), "\xe2\x94\x8c");
  EXPECT_NE(box.rows[1].find("Disk full"), std::string::npos);
  EXPECT_NE(box.rows[2].find("Try again?"), std::string::npos);
  EXPECT_EQ(box.rows[3].find_first_not_of(" "), 0u);
  EXPECT_EQ(box.button_row, box.top + 4);
}

TEST(AlertBoxTest, EachButtonSitsWhereItsRowShowsIt) {
  const AlertBox box = LayoutAlertBox("Text", kLabels, 25, 80, true);
  // An ASSERT, not an EXPECT, because the loop below indexes box.buttons by the labels' count.
  ASSERT_EQ(box.buttons.size(), kLabels.size());
  const std::string& row = box.rows[static_cast<std::size_t>(box.button_row - box.top)];
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const ButtonPlace& button = box.buttons[i];
    EXPECT_EQ(button.face, " " + kLabels[i] + " ");
    EXPECT_EQ(CellsAt(row, button.col - box.left, DisplayWidth(button.face)), button.face);
  }
}

TEST(AlertBoxTest, PlainCharacterSetFrame) {
  const AlertBox box = LayoutAlertBox("Text", {"Ok"}, 25, 80, false);
  // The two corners take the remaining two cells. Each frame character is a single byte in this
  // set, so front() and back() can test it.
  EXPECT_EQ(box.rows.front(), "+" + std::string(static_cast<std::size_t>(box.width - 2), '-') + "+");
  EXPECT_EQ(box.rows[1].front(), '|');
  EXPECT_EQ(box.rows[1].back(), '|');
}

// The text of each text row: the frame and the centring blanks taken off.
std::vector<std::string> TextRows(const AlertBox& box) {
  std::vector<std::string> texts;
  // Skips the top frame and the last three rows: blank, buttons and bottom frame. A box of seven
  // rows gives rows 1 to 3. Adding to i rather than subtracting from the unsigned size avoids
  // wrapping round on a short box.
  for (std::size_t i = 1; i + 3 < box.rows.size(); ++i) {
    // The frame and one blank take two cells on each side, so the text starts at cell 2 and has
    // four cells fewer than the box.
    const std::string inner = CellsAt(box.rows[i], 2, box.width - 4);
    const std::size_t first = inner.find_first_not_of(' ');
    // An all-blank row has no first character, and passing npos to substr would throw, so it
    // becomes "".
    texts.push_back(first == std::string::npos ? "" : inner.substr(first, inner.find_last_not_of(' ') - first + 1));
  }
  return texts;
}

// One screen size and text with the text rows expected. The box uses up four columns and four rows
// around the text, so a screen of 8 columns leaves 4 cells a row, and one of 8 rows leaves 4 text
// rows.
struct WrapCase {
  const char* name;
  std::string text;
  int rows;
  int cols;
  std::vector<std::string> shown;
};

class AlertBoxWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(AlertBoxWrapTest, TextRowsAreWrappedToTheScreen) {
  const WrapCase& c = GetParam();
  const AlertBox box = LayoutAlertBox(c.text, {"Ok"}, c.rows, c.cols, true);
  EXPECT_EQ(TextRows(box), c.shown);
  EXPECT_EQ(box.height, static_cast<int>(c.shown.size()) + 4);
  EXPECT_LE(box.top + box.height, c.rows);
  EXPECT_LE(box.width, c.cols);
  for (const std::string& row : box.rows) EXPECT_EQ(DisplayWidth(row), box.width);
}

const std::string kInUse = "The process cannot access the file because it is being used by another process.";

// The expected rows follow from the screen less four: 40 columns cut 100 letters into 36, 36 and
// 28. With 12 columns, four characters of two cells fill a row; with 8, "a日" stops at 3 cells
// because the next character would make 5. When the text is too tall, the dots take the last row
// that fits: 8 screen rows show three lines and "...".
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertBoxWrapTest,
    testing::Values(
        WrapCase{"ShortLinesStayAsTheyAre", "Disk full;;Try again?", 25, 80, {"Disk full", "", "Try again?"}},
        WrapCase{"WideLineBreaksAtTheLastBlankThatFits",
                 kInUse,
                 25,
                 80,
                 {"The process cannot access the file because it is being used by another", "process."}},
        WrapCase{"BlanksAtABreakAreDropped", "aaaa   bbbb cc", 25, 8, {"aaaa", "bbbb", "cc"}},
        WrapCase{"WordLongerThanTheWidthIsCutIntoPieces",
                 std::string(100, 'x'),
                 25,
                 40,
                 {std::string(36, 'x'), std::string(36, 'x'), std::string(28, 'x')}},
        WrapCase{"AccentedLettersTakeOneCellEach", "ééé ééé", 25, 7, {"ééé", "ééé"}},
        WrapCase{"WideCharactersTakeTwoCells", "日本語データ", 25, 12, {"日本語デ", "ータ"}},
        WrapCase{"AWideCharacterIsNeverCutInHalf", "a日本語", 25, 8, {"a日", "本語"}},
        WrapCase{"CombiningAccentsStayWithTheirLetters",
                 "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
                 25,
                 8,
                 {"e\u0301e\u0301e\u0301e\u0301", "e\u0301e\u0301"}},
        WrapCase{"StrayByteIsACellOfItsOwn",
                 "ab\xa9"
                 "cd",
                 25,
                 7,
                 {"ab\xa9", "cd"}},
        WrapCase{"TooTallTextEndsInDots", "1;2;3;4;5;6;7;8;9;10", 8, 80, {"1", "2", "3", "..."}},
        WrapCase{"WrappedRowsCountTowardsTheHeight", "aaaa bbbb cccc dddd eeee", 7, 8, {"aaaa", "bbbb", "..."}}),
    test_support::CaseName());

TEST(AlertBoxTest, WrappedRowsAreCentredLikeTheOthers) {
  const AlertBox box = LayoutAlertBox(kInUse, {"Ok"}, 25, 80, true);
  // As wide as its widest row, the 70 cells of the first.
  ASSERT_EQ(box.width, 74);
  // The 74 cells are 70 of text and 4 of frame and blanks, which leaves (80 - 74) / 2 = 3. The
  // second row's 8 cells leave 62 of the 70, so 31 blanks go on each side.
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.rows[2], "\xe2\x94\x82 " + std::string(31, ' ') + "process." + std::string(31, ' ') + " \xe2\x94\x82");
}

TEST(AlertBoxTest, TooWideButtonsAreShortenedLongestFirst) {
  // With a blank on each side the four faces take 8, 20, 7 and 8 cells, 43 in all, which is too
  // much for 42 columns even before gaps and frame. Shortening the longest alone has to suffice:
  // the test wants Cancel and Retry whole.
  const AlertBox box = LayoutAlertBox("x", kLabels, 25, 42, true);
  EXPECT_LE(box.width, 42);
  EXPECT_EQ(box.buttons[0].face, " Cancel ");
  EXPECT_EQ(box.buttons[2].face, " Retry ");
  EXPECT_LT(DisplayWidth(box.buttons[1].face), DisplayWidth(" Exit with LOG file "));
  const ButtonPlace& last = box.buttons.back();
  // The last button must end before the blank and the frame at the right edge, which take two
  // cells.
  EXPECT_LE(last.col + DisplayWidth(last.face), box.left + box.width - 2);
}

}  // namespace
}  // namespace corvane::console
