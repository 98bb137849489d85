// LINESPLIT: a text word-wrapped to a width in characters, its lines joined by ";".
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/value.h"
#include "error_records.h"
#include "errors/errorsys.h"
#include "repeated_text.h"
#include "runtime_fixture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

struct SplitCase {
  const char* name;
  std::string text;
  int width;
  std::string expected;
};

// The data directory of a user who named it in accented Latin.
const std::string kAccentedWord = "a" + Repeated("é", 40) + "/Quor/Data/VIDF06.DBF";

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
    // 40 accented letters are 80 bytes: the path is cut after 50 characters, between two of them.
    {"AccentedPathIsCutBetweenCharacters", "The table file " + kAccentedWord + " does not exist", 50,
     "The table file;a" + Repeated("é", 40) + "/Quor/Dat;a/VIDF06.DBF does not exist"},
    // 28 characters in 50 bytes.
    {"MixedScriptsFitByCharacters", "Générale/日本語データ/Ελληνικά/Quo", 28, "Générale/日本語データ/Ελληνικά/Quo"},
    {"MixedScriptsOneCharacterTooLongBreakBeforeTheLast", "Générale/日本語データ/Ελληνικά/Quo", 27,
     "Générale/日本語データ/Ελληνικά/Qu;o"},
    {"WideCharactersCountOneEach", "日本語 データ 読み込み", 6, "日本語;データ;読み込み"},
    {"WordOfAccentedLettersLongerThanTheWidthIsCutIntoPieces", Repeated("é", 10), 4,
     Repeated("é", 4) + ";" + Repeated("é", 4) + ";" + Repeated("é", 2)},
    // A combining accent is a character of its own, but stays with its letter.
    {"CombiningAccentCountsAndStaysWithItsLetter", "Cafe\u0301 noir", 5, "Cafe\u0301;noir"},
    {"LetterWithItsAccentIsNeverCut", Repeated("e\u0301", 5), 5, "e\u0301e\u0301;e\u0301e\u0301;e\u0301"},
    {"StrayLeadByteIsOneCharacter", "abc\xC3 def", 4, "abc\xC3;def"},
    {"StrayBytesAreNeverJoinedToTheirNeighbours",
     "ab\xE6\x97"
     "cd \xA9\xA9\xA9",
     3,
     "ab\xE6;\x97"
     "cd;\xA9\xA9\xA9"},
    {"TabsExpandByCharacters", "éé\tend", 50, "éé  end"},
    // The trailing ";" is taken off by characters, not bytes.
    {"BlankLastLineAfterWideCharactersKeepsOneSeparator", "日本語\n   ", 50, "日本語;"},
    {"AccentedLastLineLosesOnlyItsSeparator", "résumé été", 6, "résumé;été"},
};

class LineSplitTest : public RuntimeTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitTest, GivesTheExactText) {
  const Value args[] = {GetParam().text, GetParam().width};
  const Value text = aging_reset::LINESPLIT(args);
  ASSERT_TRUE(text.is_string());
  EXPECT_EQ(text.string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineSplitTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace errors_test
