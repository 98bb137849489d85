// LINESPLIT: a text word-wrapped to a width, its lines joined by ";".
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/value.h"
#include "error_records.h"
#include "errors/errorsys.h"
#include "runtime_fixture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

using corvane::Value;

struct SplitCase {
  const char* name;
  std::string text;
  int width;
  std::string expected;
};

const SplitCase kCases[] = {
    {"EmptyTextGivesTheEmptyString", "", 50, ""},
    {"ShortTextComesBackWithoutItsTrailingBlanks", "Sharing violation   ", 50, "Sharing violation"},
    {"TextWhoseOnlyLineIsBlankGivesTheEmptyString", "     ", 50, ""},
    {"BlankLineInTheMiddleGivesTwoSeparators", "File not found\n\nPath not found", 50,
     "File not found;;Path not found"},
    {"BlankLastLineKeepsOneSeparator", "File not found\n   ", 50, "File not found;"},
    {"LongTextBreaksAfterTheLastWordThatFits", kInUseText, 50,
     "The table is in use by another program and cannot;be opened for exclusive use"},
    {"NarrowWidthBreaksAtEveryBlankThatFits", "Open error on VIDF06", 10, "Open error;on VIDF06"},
};

class LineSplitTest : public RuntimeTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitTest, GivesTheExactText) {
  const Value args[] = {GetParam().text, GetParam().width};
  const Value text = aging_reset::LINESPLIT(args);
  ASSERT_TRUE(text.is_string());
  EXPECT_EQ(text.string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineSplitTest, ::testing::ValuesIn(kCases),
                         CaseName());

}  // namespace
}  // namespace errors_test
