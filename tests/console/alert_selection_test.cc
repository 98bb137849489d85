/*
 * Checks the alert's key handling as plain function calls, with no terminal involved. Each case
 * gives StepSelection() a selected button and a decoded key, then compares the new selection and
 * the answer, if there is one. HotKeyChoice(), which finds a button by its first letter, is also
 * tested directly with label lists of its own.
 */
#include "console/alert_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "alert_labels.h"
#include "case_name.h"

namespace corvane::console {
namespace {

using test_support::CaseName;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

struct StepCase {
  const char* name;
  // Counts from 0, while choice counts from 1: Enter on selected 2 answers 3.
  int selected;
  DecodedKey key;
  int selected_after;
  // nullopt keeps the alert open; 0 closes it without a button, as Esc does. The two must not be
  // confused.
  std::optional<int> choice;
};

class StepSelectionTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepSelectionTest, KeyMovesOrChooses) {
  const StepCase& c = GetParam();
  const SelectionStep step = StepSelection(c.selected, c.key, kLabels);
  EXPECT_EQ(step.selected, c.selected_after);
  EXPECT_EQ(step.choice, c.choice);
}

// The 1 is the key's length in input bytes, which no case here varies.
DecodedKey K(Key key, char byte = 0) { return DecodedKey{key, byte, 1}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StepSelectionTest, testing::Values(
    StepCase{"EnterChoosesTheSelectedButton", 2, K(Key::kEnter),          2, 3},
    StepCase{"RightSelectsTheNext",           0, K(Key::kRight),          1, std::nullopt},
    StepCase{"DownSelectsTheNext",            1, K(Key::kDown),           2, std::nullopt},
    StepCase{"TabSelectsTheNext",             2, K(Key::kTab),            3, std::nullopt},
    StepCase{"RightWrapsToTheFirst",          3, K(Key::kRight),          0, std::nullopt},
    StepCase{"LeftSelectsThePrevious",        2, K(Key::kLeft),           1, std::nullopt},
    StepCase{"UpSelectsThePrevious",          2, K(Key::kUp),             1, std::nullopt},
    StepCase{"ShiftTabWrapsToTheLast",        0, K(Key::kBackTab),        3, std::nullopt},
    StepCase{"HomeSelectsTheFirst",           2, K(Key::kHome),           0, std::nullopt},
    StepCase{"EndSelectsTheLast",             1, K(Key::kEnd),            3, std::nullopt},
    StepCase{"FirstLetterChooses",            0, K(Key::kChar, 'r'),      2, 3},
    StepCase{"FirstLetterIgnoresCase",        0, K(Key::kChar, 'E'),      1, 2},
    StepCase{"LetterOfNoLabelChangesNothing", 1, K(Key::kChar, 'z'),      1, std::nullopt},
    StepCase{"OtherKeysChangeNothing",        1, K(Key::kOther),          1, std::nullopt},
    StepCase{"EscLeavesWithoutChoice",        2, K(Key::kEscape),         2, 0}),
    CaseName());
// clang-format on

TEST(HotKeyChoiceTest, FirstMatchingLabelWins) {
  // Both Retry and Resume start with r; the earlier one wins.
  EXPECT_EQ(HotKeyChoice('r', {"Abort", "Retry", "Resume"}), 2);
  EXPECT_EQ(HotKeyChoice('x', {"Abort", "Retry"}), 0);
  // An empty label matches no letter but still takes a number, so "abort" is 2.
  EXPECT_EQ(HotKeyChoice('a', {"", "abort"}), 2);
}

// With no buttons, Enter must give 0 and not selected + 1 = 1, which would name a button that does
// not exist. Right has nothing to wrap around and leaves the alert open.
TEST(StepSelectionTest, WithoutLabelsOnlyEnterAndEscClose) {
  EXPECT_EQ(StepSelection(0, K(Key::kEnter), {}).choice, 0);
  EXPECT_EQ(StepSelection(0, K(Key::kEscape), {}).choice, 0);
  EXPECT_EQ(StepSelection(0, K(Key::kRight), {}).choice, std::nullopt);
  EXPECT_EQ(StepSelection(0, K(Key::kChar, 'a'), {}).choice, std::nullopt);
}

}  // namespace
}  // namespace corvane::console
