// The strict numeric reader and the exact numeric writer.
#include "dbf/numeric_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "dbf/format.h"

namespace corvane::dbf {
namespace {

// One row of the table: a raw field text and the double it must read as. Blank, empty and all-star
// texts expect 0.0, so nullopt is kept for text that is refused.
struct ParseCase {
  std::string text;
  std::optional<double> value;  // nullopt: not a number
};

// GoogleTest finds this overload by argument-dependent lookup when it reports a row. The quotes
// make leading and trailing blanks visible in the output.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, AcceptsOnlyPlainDecimalText) {
  const ParseCase& c = GetParam();
  // No row expects 12345.0, so finding it unchanged after a refusal proves that nothing was
  // stored.
  double value = 12345.0;
  bool ok = ParseNumber(c.text, &value);
  ASSERT_EQ(ok, c.value.has_value()) << '"' << c.text << '"';
  if (ok) {
    // Exact comparison is intended: the reader has to arrive at the same double the compiler makes
    // from the literal, even for the 20-digit row, which has more digits than a double can hold.
    EXPECT_EQ(value, *c.value) << '"' << c.text << '"';
    // -0.0 == 0.0 is true, so the comparison above can't see a negative zero; only the sign bit
    // shows that "   -0" came back as plain zero.
    if (value == 0) {
      EXPECT_FALSE(std::signbit(value)) << "zero must come back unsigned";
    }
  } else {
    EXPECT_EQ(value, 12345.0) << "a refused text must not store anything";
  }
}

// Stars count as zero only when they fill the whole text: "*****" reads as 0, while "  ***" and
// "0.00**" are refused. A point needs a digit on at least one side, so "5." and ".25" pass and "."
// fails. The rows with NUL bytes give an explicit length, because a plain literal would end at the
// first NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    ::testing::Values(
        ParseCase{"     ", 0.0}, ParseCase{"", 0.0}, ParseCase{"   -3", -3.0}, ParseCase{"00012", 12.0},
        ParseCase{"12   ", 12.0}, ParseCase{"  1.5", 1.5}, ParseCase{"  -1234.50", -1234.5}, ParseCase{"   -0", 0.0},
        ParseCase{" -0.00", 0.0}, ParseCase{"5.", 5.0}, ParseCase{".25", 0.25},
        ParseCase{"12345678901234567890", 12345678901234567890.0}, ParseCase{"  -1x", std::nullopt},
        ParseCase{"*****", 0.0}, ParseCase{"*", 0.0}, ParseCase{"  ***", std::nullopt},
        ParseCase{"0.00**", std::nullopt}, ParseCase{std::string(5, '\0'), std::nullopt},
        ParseCase{std::string("   1\0", 5), std::nullopt}, ParseCase{" 1e3 ", std::nullopt},
        ParseCase{" 0x1F", std::nullopt}, ParseCase{" 1,5 ", std::nullopt}, ParseCase{"  -", std::nullopt},
        ParseCase{"   +5", std::nullopt}, ParseCase{"  abc", std::nullopt}, ParseCase{" 12ab", std::nullopt},
        ParseCase{"  1-2", std::nullopt}, ParseCase{" 1 2 ", std::nullopt}, ParseCase{" - 12", std::nullopt},
        ParseCase{"  1.2.3", std::nullopt}, ParseCase{"    .", std::nullopt}, ParseCase{"  inf", std::nullopt},
        ParseCase{"  nan", std::nullopt}, ParseCase{"\t12", std::nullopt}, ParseCase{"--1", std::nullopt}));

// One row for the writer: text is the complete field, padded with blanks on the left to exactly
// width characters.
struct FormatCase {
  double value;
  uint32_t width;
  uint32_t decimals;
  std::optional<std::string> text;  // nullopt: does not fit
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.value << " as N(" << c.width << "," << c.decimals << ")";
}

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesPrintfFixedFormOrRefusesAndLeavesBytes) {
  const FormatCase& c = GetParam();
  std::string field(c.width + 4, '#');  // the extra bytes stand for the next field
  // The writer gets a bare pointer and must fill exactly width bytes. A closing NUL, as sprintf
  // would add, would land on the first spare '#' and fail the last check.
  bool ok = FormatNumber(c.value, c.width, c.decimals, field.data());
  ASSERT_EQ(ok, c.text.has_value()) << c.value;
  if (ok) {
    EXPECT_EQ(field.substr(0, c.width), *c.text);
  } else {
    EXPECT_EQ(field.substr(0, c.width), std::string(c.width, '#')) << "field must stay untouched";
  }
  EXPECT_EQ(field.substr(c.width), "####") << "nothing may be written past the field";
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Rounding follows the exact binary value, with true ties going to the even digit: 2.5 gives 2 and
// 1.5 gives 2, but 0.015 is stored slightly below its decimal value and gives 0.01, while 0.005 is
// stored slightly above and gives 0.01 too. A negative value that rounds to zero loses its sign.
// The fit is judged after rounding: 99999.5 in N(5,0) becomes 100000, six characters, and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTest,
    ::testing::Values(FormatCase{0.0, 12, 2, "        0.00"}, FormatCase{0.0, 10, 2, "      0.00"},
                      FormatCase{-1234.5, 10, 2, "  -1234.50"}, FormatCase{0.0, 5, 0, "    0"},
                      FormatCase{-3.0, 5, 0, "   -3"}, FormatCase{0.0, 1, 0, "0"}, FormatCase{9.0, 1, 0, "9"},
                      FormatCase{-0.125, 20, 10, "       -0.1250000000"}, FormatCase{-999999.99, 10, 2, "-999999.99"},
                      FormatCase{-0.0, 5, 0, "    0"}, FormatCase{-0.4, 5, 0, "    0"},
                      FormatCase{-0.001, 10, 2, "      0.00"}, FormatCase{-0.0, 12, 2, "        0.00"},
                      FormatCase{2.5, 5, 0, "    2"}, FormatCase{1.5, 5, 0, "    2"},
                      FormatCase{0.015, 10, 2, "      0.01"}, FormatCase{0.005, 10, 2, "      0.01"},
                      FormatCase{8401000000.0, 10, 0, "8401000000"}, FormatCase{1e19, 20, 0, "10000000000000000000"},
                      FormatCase{123456.0, 5, 0, std::nullopt}, FormatCase{-12345.0, 5, 0, std::nullopt},
                      FormatCase{10.0, 1, 0, std::nullopt}, FormatCase{-1.0, 1, 0, std::nullopt},
                      FormatCase{99999999.5, 10, 2, std::nullopt}, FormatCase{1e15, 10, 2, std::nullopt},
                      FormatCase{99999.5, 5, 0, std::nullopt}, FormatCase{1e300, 20, 2, std::nullopt},
                      FormatCase{kInf, 12, 2, std::nullopt}, FormatCase{-kInf, 12, 2, std::nullopt},
                      FormatCase{std::nan(""), 12, 2, std::nullopt}));

TEST(NumericFieldTest, EveryWrittenTextReadsBackAsTheRoundedValue) {
  char text[12];
  // The step shares no factor with 100, so 100 consecutive steps pass through all two-digit cent
  // endings, on both sides of zero.
  for (long cents = -200000; cents <= 200000; cents += 1237) {
    // Dividing two exactly held integers gives the double nearest to the two-decimal value, which
    // is also what a correct reader makes of the text, so the round trip can be compared without a
    // tolerance.
    double value = static_cast<double>(cents) / 100.0;
    ASSERT_TRUE(FormatNumber(value, 12, 2, text));
    double back = 0;
    ASSERT_TRUE(ParseNumber(std::string_view(text, 12), &back));
    EXPECT_EQ(back, value) << std::string_view(text, 12);
  }
}

// The field reader must give exactly what the general one gives, for
// every text, whether it takes its quick way or not.
void ExpectSameAsParseNumber(const std::string& text, uint32_t decimals) {
  // Both results start from the same number, so the comparison at the end also covers refused
  // texts: a reader that stored something there would differ.
  double general = 12345.0, field = 12345.0;
  const bool general_ok = ParseNumber(text, &general);
  ASSERT_EQ(ParseFieldNumber(text, decimals, &field), general_ok) << '"' << text << "\" " << decimals;
  // Comparing bits rather than values also tells -0.0 from 0.0.
  EXPECT_EQ(std::bit_cast<uint64_t>(field), std::bit_cast<uint64_t>(general)) << '"' << text << "\" " << decimals;
}

// Each fixed text is tried with several decimals, so its point is often not where the field's
// definition puts it. "//.::" uses the characters just below '0' and just above '9', and the \x80
// bytes are negative where char is signed.
TEST(NumericFieldTest, TheFieldReaderReadsAsTheGeneralOne) {
  for (uint32_t decimals : {0u, 1u, 2u, 3u, 9u}) {
    for (const char* text : {"     ",
                             "",
                             "   -3",
                             "00012",
                             "12   ",
                             "  1.5",
                             "  -1234.50",
                             "   -0",
                             " -0.00",
                             "5.",
                             ".25",
                             "   .25",
                             "  -.5",
                             "-0.001",
                             "12345678901234567890",
                             "123456789012345",
                             "1234567890123.45",
                             "12345678901234.5",
                             "  -1x",
                             "  1.2.3",
                             "  1 .2",
                             " 1.2 ",
                             "  -",
                             "  - 1",
                             "--1.00",
                             " +1.00",
                             "1.0e",
                             "  12.3x",
                             "\x80\x80.00",
                             "  //.::"}) {
      ExpectSameAsParseNumber(text, decimals);
    }
  }
  // Written numbers of every width and decimals, and the same texts with a
  // character changed to one that may or may not belong there.
  std::mt19937_64 random(20261218);
  // Includes '/' and ':', the direct neighbours of the digits, to catch a digit test that is off
  // by one.
  const std::string kChanges = " -.09/:x+";
  char text[format::kMaxNumericLength];
  for (int round = 0; round < 200000; ++round) {
    const auto width = static_cast<uint32_t>(1 + random() % format::kMaxNumericLength);
    // The remainder keeps decimals below width, so a width of 1 always gets 0 decimals.
    const auto decimals = static_cast<uint32_t>(random() % width);
    const double scale = std::pow(10.0, static_cast<double>(random() % 22));
    // Thousandths from -1000 to 1000, scaled by up to 10^21, so both short and very long numbers
    // occur.
    const double value = (static_cast<double>(random() % 2000001) - 1000000.0) / 1000.0 * scale;
    // Many random pairs don't fit their field; a refused one leaves no new text to compare, so the
    // round is skipped.
    if (!FormatNumber(value, width, decimals, text)) continue;
    std::string written(text, width);
    ExpectSameAsParseNumber(written, decimals);
    written[random() % width] = kChanges[random() % kChanges.size()];
    ExpectSameAsParseNumber(written, decimals);
  }
}

}  // namespace
}  // namespace corvane::dbf
