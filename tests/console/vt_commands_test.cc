/*
 * Checks both halves of replaying escape sequences on a Windows console: splitting a byte stream
 * into typed commands, and turning colour parameters into the console's attribute bits. The reader
 * is tried on a full screen update, on sequences it must drop, and on cursor moves made by
 * Capabilities. The attribute cases then apply one parameter list each to a current value.
 */
#include "console/vt_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "console/capabilities.h"

namespace corvane::console {
namespace {

using test_support::CaseName;

using Kind = VtCommand::Kind;

// What the alert writes for a box row: moves, colours, text, a reverse
// button, back to normal; line ends and the bell stay text.
TEST(VtCommandsTest, ReadsTheSequencesTheConsoleWrites) {
  const std::vector<VtCommand> commands = ReadVtCommands(
      "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J\x1b[10;14H\x1b[37m\x1b[44m\xe2\x94\x82 ok \x1b[7m Retry \x1b[0m\x1b[K"
      "\r\n\a\x1b[?25h\x1b[?1049l");
  std::vector<Kind> kinds;
  for (const VtCommand& command : commands) kinds.push_back(command.kind);
  const std::vector<Kind> expected = {
      Kind::kEnterAlternate, Kind::kHideCursor,     Kind::kMoveTo, Kind::kClearScreen, Kind::kMoveTo,
      Kind::kAttributes,     Kind::kAttributes,     Kind::kText,   Kind::kAttributes,  Kind::kText,
      Kind::kAttributes,     Kind::kClearToLineEnd, Kind::kText,   Kind::kShowCursor,  Kind::kLeaveAlternate};
  // The checks below index into the list, so a wrong count or order has to stop the test here.
  ASSERT_EQ(kinds, expected);
  EXPECT_EQ(commands[2].row, 0);
  EXPECT_EQ(commands[2].col, 0);
  // The sequence counts from 1 and the command from 0: 10;14 is row 9, column 13. Without numbers,
  // as in the first move, it is the top left.
  EXPECT_EQ(commands[4].row, 9);
  EXPECT_EQ(commands[4].col, 13);
  EXPECT_EQ(commands[5].parameters, std::vector<int>{37});
  EXPECT_EQ(commands[7].text, "\xe2\x94\x82 ok ");
  EXPECT_EQ(commands[12].text, "\r\n\a");
}

// Text that holds sequences nobody asked for (from outside, or cut short)
// loses them; it never turns into a move or a colour.
TEST(VtCommandsTest, DropsSequencesItDoesNotKnow) {
  // An unknown ESC[ sequence goes as a whole, also one cut off at the end; of ESC] only those two
  // bytes go, and the title stays as text. The literal is split because \x07c would read as one
  // hex escape.
  const std::vector<VtCommand> commands = ReadVtCommands(
      "a\x1b[5Ab\x1b]0;title\x07"
      "c\x1b[?1hd\x1b[");
  std::string text;
  for (const VtCommand& command : commands) {
    ASSERT_EQ(command.kind, Kind::kText);
    text += command.text;
  }
  EXPECT_EQ(text,
            "ab0;title\x07"
            "cd");
}

TEST(VtCommandsTest, MovesMadeByTheWindowsCapabilitiesComeBackAsTheSamePlace) {
  const Capabilities caps = Capabilities::ForTerminal(-1);
  // The first and last cell of a 25 by 80 screen and one between, so that a slip between counting
  // from 0 and from 1 shows.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {24, 79}, {9, 13}}) {
    const std::vector<VtCommand> commands = ReadVtCommands(caps.MoveTo(row, col));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::kMoveTo);
    EXPECT_EQ(commands[0].row, row);
    EXPECT_EQ(commands[0].col, col);
  }
}

// The low four bits are the text colour, the next four the background: 0x17 is 7 on 1, light grey
// on blue.
struct AttributeCase {
  const char* name;
  std::uint16_t current;
  std::vector<int> parameters;
  std::uint16_t expected;
};

class ConsoleAttributesTest : public testing::TestWithParam<AttributeCase> {};

// The console's normal here: light grey on black (0x07).
TEST_P(ConsoleAttributesTest, ActsOnTheCurrentAttributes) {
  const AttributeCase& c = GetParam();
  EXPECT_EQ(ConsoleAttributes(c.current, 0x07, c.parameters), c.expected);
}

// Sequences number red 1 and blue 4, the console the other way round, so 31 gives 4 and 34 gives
// 1. The brightness bit 8 survives a new colour, 0x0F with 34 being 0x09, but not a return to the
// default.
INSTANTIATE_TEST_SUITE_P(Parameters, ConsoleAttributesTest,
                         testing::Values(AttributeCase{"WhiteOnBlue", 0x07, {37, 44}, 0x17},
                                         AttributeCase{"RedIsTheConsolesFour", 0x07, {31}, 0x04},
                                         AttributeCase{"ReverseSwaps", 0x17, {7}, 0x71},
                                         AttributeCase{"ResetIsNormal", 0x71, {0}, 0x07},
                                         AttributeCase{"NoParameterIsReset", 0x71, {}, 0x07},
                                         AttributeCase{"DefaultColours", 0x1E, {39, 49}, 0x07},
                                         AttributeCase{"BrightnessKeptForAColour", 0x0F, {34}, 0x09},
                                         AttributeCase{"UnknownChangesNothing", 0x17, {1, 5, 38}, 0x17}),
                         CaseName());

}  // namespace
}  // namespace corvane::console
