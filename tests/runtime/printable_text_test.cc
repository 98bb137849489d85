// Outside text shown on a terminal: control characters and malformed UTF-8 as \xNN, the rest as it is.
#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/functions.h"

namespace corvane {
namespace {

using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// Each case pairs a raw text with the form PrintableText must give it, and one parameterised test
// runs them all, feeding the expected form back in as well. A backslash passes through unescaped,
// so escaped output is stable on a second pass, but it cannot be told from input that already held
// the same characters. A separate test reaches the same escaping through PRINTABLE, with values
// other than text too.
struct PrintableCase {
  const char* name;
  std::string text;
  std::string shown;
};

class PrintableTextTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, ShowsControlsAndBadBytesEscaped) {
  EXPECT_EQ(PrintableText(GetParam().text), GetParam().shown);
  // What comes out holds nothing left to escape.
  EXPECT_EQ(PrintableText(GetParam().shown), GetParam().shown);
}

// The text with a NUL gives its length, 9, because a plain literal would end at that byte. Bytes
// C2 9B are valid UTF-8 yet encode a control, so both are escaped, while C2 A0, a no-break space,
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableTextTest,
    testing::Values(
        PrintableCase{"PlainTextAndWindowsPathsStay", "C:\\Quor\\Data\\VIDF06.DBF ~!", "C:\\Quor\\Data\\VIDF06.DBF ~!"},
        PrintableCase{"ColourSequence", "\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        PrintableCase{"TitleSequence", "\x1b]2;owned\x07", "\\x1B]2;owned\\x07"},
        PrintableCase{"LineFeedTabCarriageReturnNul", std::string("a\nb\tc\rd\0e", 9), "a\\x0Ab\\x09c\\x0Dd\\x00e"},
        PrintableCase{"Delete", "a\x7f", "a\\x7F"},
        PrintableCase{"C1ControlsAsTheirTwoBytes",
                      "\xc2\x9b"
                      "31m\xc2\x80",
                      "\\xC2\\x9B31m\\xC2\\x80"},
        PrintableCase{"OtherUtf8Stays", "caf\xc3\xa9 \xc2\xa0 \xe2\x94\x80 \xf0\x9f\x98\x80",
                      "caf\xc3\xa9 \xc2\xa0 \xe2\x94\x80 \xf0\x9f\x98\x80"},
        PrintableCase{"LoneAndTruncatedBytes", "\x80x\xc3", "\\x80x\\xC3"},
        PrintableCase{"OverlongSurrogateAndTooLarge", "\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
                      "\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80"}),
    test_support::CaseName());

TEST(PrintableTextTest, ProgramsGetItForAnyValue) {
  // The literal is split because a hex escape would otherwise take the following b as another
  // digit.
  EXPECT_EQ(PRINTABLE("a\x1b"
                      "b")
                .string(),
            "a\\x1Bb");
  EXPECT_EQ(PRINTABLE(12).string(), "12");
  EXPECT_EQ(PRINTABLE(Value::NewArray({"x\ny"})).string(), "{x\\x0Ay}");
}

}  // namespace
}  // namespace corvane
