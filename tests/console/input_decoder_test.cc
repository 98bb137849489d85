/*
 * Checks the two parsers that work on raw terminal input. DecodeKey() takes the first key off the
 * front of a buffer, or asks for more bytes when a sequence may be unfinished. FindCursorReport()
 * looks through a buffer for the terminal's answer to a cursor query, which may have typed keys
 * before and after it. Both say how far they read, so that a caller can keep the remaining bytes.
 */
#include "console/input_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"

namespace corvane::console {
namespace {

using test_support::CaseName;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

struct KeyCase {
  const char* name;
  std::string bytes;
  // Settles what an unfinished sequence means. A lone ESC byte may be the start of an arrow key,
  // so with true the result is nullopt; with false nothing more is coming and it is the Esc key.
  bool more_may_follow;
  std::optional<Key> key;  // nullopt: wait for more bytes
  // Bytes used by the first key only: "\x1b[Cr\r" has five bytes, but Right takes 3 and leaves r
  // and Enter for later calls. A half sequence that is given up, such as "\x1b[1;", is used up
  // whole, so its tail is not read as typed characters.
  std::size_t length;
  // The character itself for kChar, and 0 for every other key.
  char byte;
};

class DecodeKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodeKeyTest, DecodesTheFirstKey) {
  const KeyCase& c = GetParam();
  const std::optional<DecodedKey> decoded = DecodeKey(c.bytes, c.more_may_follow);
  // Stops here when only one side has a key, since the lines below dereference both.
  ASSERT_EQ(decoded.has_value(), c.key.has_value());
  if (!decoded) return;
  EXPECT_EQ(decoded->key, *c.key);
  EXPECT_EQ(decoded->length, c.length);
  EXPECT_EQ(decoded->byte, c.byte);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DecodeKeyTest, testing::Values(
    KeyCase{"Letter",                      "r",        true,  Key::kChar,    1, 'r'},
    KeyCase{"CarriageReturnIsEnter",       "\r",       true,  Key::kEnter,   1, 0},
    KeyCase{"LineFeedIsEnter",             "\n",       true,  Key::kEnter,   1, 0},
    KeyCase{"Tab",                         "\t",       true,  Key::kTab,     1, 0},
    KeyCase{"ControlByteIsOther",          "\x04",     true,  Key::kOther,   1, 0},
    KeyCase{"DeleteIsOther",               "\x7f",     true,  Key::kOther,   1, 0},
    KeyCase{"CsiRight",                    "\x1b[C",   true,  Key::kRight,   3, 0},
    KeyCase{"CsiLeft",                     "\x1b[D",   true,  Key::kLeft,    3, 0},
    KeyCase{"CsiUp",                       "\x1b[A",   true,  Key::kUp,      3, 0},
    KeyCase{"CsiDown",                     "\x1b[B",   true,  Key::kDown,    3, 0},
    KeyCase{"Ss3RightFromApplicationMode", "\x1bOC",   true,  Key::kRight,   3, 0},
    KeyCase{"ModifiedRightIsRight",        "\x1b[1;5C", true, Key::kRight,   6, 0},
    KeyCase{"ShiftTab",                    "\x1b[Z",   true,  Key::kBackTab, 3, 0},
    KeyCase{"CsiHome",                     "\x1b[H",   true,  Key::kHome,    3, 0},
    KeyCase{"Ss3End",                      "\x1bOF",   true,  Key::kEnd,     3, 0},
    KeyCase{"Vt220Home",                   "\x1b[1~",  true,  Key::kHome,    4, 0},
    KeyCase{"RxvtEnd",                     "\x1b[8~",  true,  Key::kEnd,     4, 0},
    KeyCase{"PageUpIsOther",               "\x1b[5~",  true,  Key::kOther,   4, 0},
    KeyCase{"SequenceThenMoreKeysTakesOnlyTheSequence",
                                           "\x1b[Cr\r", true, Key::kRight,   3, 0},
    KeyCase{"LoneEscWaits",                "\x1b",     true,  std::nullopt,  0, 0},
    KeyCase{"LoneEscAfterTheWaitIsEsc",    "\x1b",     false, Key::kEscape,  1, 0},
    KeyCase{"HalfSequenceWaits",           "\x1b[1;",  true,  std::nullopt,  0, 0},
    KeyCase{"HalfSequenceAfterTheWaitIsOther",
                                           "\x1b[1;",  false, Key::kOther,   4, 0},
    KeyCase{"HalfSs3Waits",                "\x1bO",    true,  std::nullopt,  0, 0},
    KeyCase{"EscBeforeAnotherKeyIsEsc",    "\x1bx",    true,  Key::kEscape,  1, 0}),
    CaseName());
// clang-format on

struct ReportCase {
  const char* name;
  std::string bytes;
  // Counts from 0, whereas the terminal counts from 1: "\x1b[6;1R" is row 5, column 0. A reported
  // 0 is therefore refused, as it would become row -1.
  std::optional<int> row;  // nullopt: no report
  int col;
  // The offset just past the report, measured from the start of the buffer. In
  // "ab\x1b[C\x1b[12;40R" the two letters and the arrow key take 5 bytes and the report 8, which
  // gives 13.
  std::size_t end;
};

class FindCursorReportTest : public testing::TestWithParam<ReportCase> {};

// The arrow key in front of a report starts with the same two bytes, ESC and [, so the search has
// to go on past it to find the real report.
TEST_P(FindCursorReportTest, FindsZeroBasedPosition) {
  const ReportCase& c = GetParam();
  const std::optional<CursorReport> report = FindCursorReport(c.bytes);
  ASSERT_EQ(report.has_value(), c.row.has_value());
  if (!report) return;
  EXPECT_EQ(report->row, *c.row);
  EXPECT_EQ(report->col, c.col);
  EXPECT_EQ(report->end, c.end);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindCursorReportTest, testing::Values(
    ReportCase{"Plain",                            "\x1b[6;1R",              5,  0,  6},
    ReportCase{"AfterTypedAheadKeys",              "ab\x1b[C\x1b[12;40R",   11, 39, 13},
    ReportCase{"KeysAfterTheReportAreNotPartOfIt", "\x1b[2;3Rxy",            1,  2,  6},
    ReportCase{"Incomplete",                       "\x1b[6;1",               std::nullopt, 0, 0},
    ReportCase{"ArrowKeyIsNoReport",               "\x1b[D",                 std::nullopt, 0, 0},
    ReportCase{"MissingNumberIsNoReport",          "\x1b[;5R",               std::nullopt, 0, 0},
    ReportCase{"ZeroIsNoReport",                   "\x1b[0;1R",              std::nullopt, 0, 0}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace corvane::console
