#include "console/alert_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::console {
namespace {

const std::vector<std::string> kLabels = {"Cancel", "Exit with LOG file",
                                          "Retry", "Ignore"};

// The cells of `row` from `col` on, `width` of them.
std::string CellsAt(const std::string& row, int col, int width) {
  return FitToWidth(row.substr(FitToWidth(row, col).size()), width);
}

TEST(AlertBoxTest, SplitsTextAtSemicolons) {
  EXPECT_EQ(SplitAlertText("one;two;;four"),
            (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_EQ(SplitAlertText("single"), (std::vector<std::string>{"single"}));
}

TEST(AlertBoxTest, WidthCountsCharactersNotBytes) {
  EXPECT_EQ(DisplayWidth("abc"), 3);
  EXPECT_EQ(DisplayWidth("\xe2\x94\x80\xc3\xa9"), 2);
  EXPECT_EQ(FitToWidth("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
  EXPECT_EQ(FitToWidth("ab", 5), "ab");
}

TEST(AlertBoxTest, BoxIsCentredWithTextThenBlankRowThenButtons) {
  const AlertBox box =
      LayoutAlertBox("Disk full;Try again?", kLabels, 25, 80, true);
  ASSERT_EQ(box.height, 6);
  ASSERT_EQ(box.rows.size(), 6u);
  EXPECT_EQ(box.top, (25 - 6) / 2);
  EXPECT_EQ(box.left, (80 - box.width) / 2);
  for (const std::string& row : box.rows)
    EXPECT_EQ(DisplayWidth(row), box.width);
  EXPECT_EQ(box.rows[0].substr(0, 3), "\xe2\x94\x8c");
  EXPECT_NE(box.rows[1].find("Disk full"), std::string::npos);
  EXPECT_NE(box.rows[2].find("Try again?"), std::string::npos);
  EXPECT_EQ(box.rows[3].find_first_not_of(" "), 0u);
  EXPECT_EQ(box.button_row, box.top + 4);
}

TEST(AlertBoxTest, EachButtonSitsWhereItsRowShowsIt) {
  const AlertBox box = LayoutAlertBox("Text", kLabels, 25, 80, true);
  ASSERT_EQ(box.buttons.size(), kLabels.size());
  const std::string& row =
      box.rows[static_cast<std::size_t>(box.button_row - box.top)];
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const ButtonPlace& button = box.buttons[i];
    EXPECT_EQ(button.face, " " + kLabels[i] + " ");
    EXPECT_EQ(CellsAt(row, button.col - box.left, DisplayWidth(button.face)),
              button.face);
  }
}

TEST(AlertBoxTest, PlainCharacterSetFrame) {
  const AlertBox box = LayoutAlertBox("Text", {"Ok"}, 25, 80, false);
  EXPECT_EQ(
      box.rows.front(),
      "+" + std::string(static_cast<std::size_t>(box.width - 2), '-') + "+");
  EXPECT_EQ(box.rows[1].front(), '|');
  EXPECT_EQ(box.rows[1].back(), '|');
}

TEST(AlertBoxTest, LongLinesAreCutToTheScreenWidth) {
  const AlertBox box =
      LayoutAlertBox(std::string(100, 'x'), {"Ok"}, 25, 40, true);
  EXPECT_EQ(box.width, 40);
  EXPECT_EQ(box.left, 0);
  EXPECT_NE(box.rows[1].find(std::string(36, 'x')), std::string::npos);
  EXPECT_EQ(box.rows[1].find(std::string(37, 'x')), std::string::npos);
}

TEST(AlertBoxTest, LinesBeyondTheScreenHeightAreDropped) {
  const AlertBox box =
      LayoutAlertBox("1;2;3;4;5;6;7;8;9;10", {"Ok"}, 8, 80, true);
  EXPECT_EQ(box.height, 8);
  EXPECT_EQ(box.top, 0);
  EXPECT_NE(box.rows[4].find('4'), std::string::npos);
  EXPECT_EQ(box.rows[5].find('5'), std::string::npos);
}

TEST(AlertBoxTest, TooWideButtonsAreShortenedLongestFirst) {
  const AlertBox box = LayoutAlertBox("x", kLabels, 25, 42, true);
  EXPECT_LE(box.width, 42);
  EXPECT_EQ(box.buttons[0].face, " Cancel ");
  EXPECT_EQ(box.buttons[2].face, " Retry ");
  EXPECT_LT(DisplayWidth(box.buttons[1].face),
            DisplayWidth(" Exit with LOG file "));
  const ButtonPlace& last = box.buttons.back();
  EXPECT_LE(last.col + DisplayWidth(last.face), box.left + box.width - 2);
}

}  // namespace
}  // namespace corvane::console
