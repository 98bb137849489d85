// The line-breaking rule as a window system uses it, measuring in pixels of its font.
#include "corvane/line_break.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace corvane {
namespace {

// A proportional font: "i" and the blank narrow, "W" wide, every other
// character with its marks 7.5 pixels.
double Pixels(std::string_view element) {
  if (element == "i") return 3.5;
  if (element == " ") return 4;
  if (element == "W") return 13;
  return 7.5;
}

TEST(LineBreakTest, BreaksAtTheLastBlankThatFitsInPixels) {
  // "iiii WW" takes 14 + 4 + 26 = 44 pixels: a blank right after them lets them stand.
  EXPECT_EQ(BreakLine("iiii WW iiii", 43.5, Pixels), (std::vector<std::string>{"iiii", "WW", "iiii"}));
  EXPECT_EQ(BreakLine("iiii WW iiii", 44, Pixels), (std::vector<std::string>{"iiii WW", "iiii"}));
  EXPECT_EQ(BreakLine("", 40, Pixels), (std::vector<std::string>{""}));
}

TEST(LineBreakTest, CutsALongWordBetweenLettersWithTheirAccents) {
  // Four letters with their accents make 30 pixels; a fifth would not fit.
  EXPECT_EQ(BreakLine("e\u0301e\u0301e\u0301e\u0301e\u0301\u0323", 32, Pixels),
            (std::vector<std::string>{"e\u0301e\u0301e\u0301e\u0301", "e\u0301\u0323"}));
  // A stray byte stands alone, never taken as an accent of the letter before it.
  EXPECT_EQ(BreakLine("ab\xa9"
                      "cd",
                      16, Pixels),
            (std::vector<std::string>{"ab",
                                      "\xa9"
                                      "c",
                                      "d"}));
  // Wider alone than the width: it stands on its own line, whole.
  EXPECT_EQ(BreakLine("WWi", 10, Pixels), (std::vector<std::string>{"W", "W", "i"}));
}

}  // namespace
}  // namespace corvane
