// Text from outside as a window shows it: no control character reaches
// the window, and what is not UTF-8 shows as the replacement character.
#include "shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::graphical {
namespace {

TEST(ShownText, ControlCharactersNeverReachTheWindow) {
  EXPECT_EQ(ShownText("a\x1b[31mb", LineBreaks::kKept), L"a\xFFFD[31mb");
  EXPECT_EQ(ShownText("bell\a tab\t cr\r del\x7F", LineBreaks::kKept), L"bell\xFFFD tab\xFFFD cr\xFFFD del\xFFFD");
  EXPECT_EQ(ShownText("c1 \xC2\x9B", LineBreaks::kKept), L"c1 \xFFFD") << "U+009B, the one-byte CSI";
  EXPECT_EQ(ShownText(std::string("nul\0end", 7), LineBreaks::kKept),
            L"nul\xFFFD"
            L"end");
}

TEST(ShownText, LineBreaksStayOnlyWhereTheyAreKept) {
  EXPECT_EQ(ShownText("one\ntwo", LineBreaks::kKept), L"one\ntwo");
  EXPECT_EQ(ShownText("one\ntwo", LineBreaks::kReplaced), L"one\xFFFDtwo");
}

TEST(ShownText, TextBecomesUtf16AndWhatIsNotUtf8BecomesTheReplacement) {
  EXPECT_EQ(ShownText("C:\\Quor\\Daten \xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80", LineBreaks::kKept),
            L"C:\\Quor\\Daten \x00E9 \x6F22 \xD83D\xDE00");
  EXPECT_EQ(ShownText("bad \xFF end", LineBreaks::kKept), L"bad \xFFFD end");
  EXPECT_EQ(ShownText("", LineBreaks::kKept), L"");
}

}  // namespace
}  // namespace corvane::graphical
