// The string functions count characters of UTF-8 text, not bytes.
#include <gtest/gtest.h>

#include <string>

#include "corvane/functions.h"

namespace corvane {
namespace {

TEST(TextFunctionsTest, LenCountsCharactersAndStrayBytesOneEach) {
  EXPECT_EQ(LEN("").number(), 0);
  EXPECT_EQ(LEN("Générale/日本語データ/Ελληνικά/Quo").number(), 28);
  EXPECT_EQ(LEN("e\u0301").number(), 2);  // a letter and its combining accent
  EXPECT_EQ(LEN("\xc3\xa9\xc3"
                "a\xa9")
                .number(),
            4);  // é, a stray lead byte, a, a stray continuation
}

TEST(TextFunctionsTest, LeftTakesWholeCharacters) {
  EXPECT_EQ(LEFT("日本語", 2).string(), "日本");
  EXPECT_EQ(LEFT("\xc3"
                 "a\xa9"
                 "b",
                 3)
                .string(),
            "\xc3"
            "a\xa9");
  EXPECT_EQ(LEFT("été", 9).string(), "été");
}

TEST(TextFunctionsTest, MemoLinePadsToTheWidthInCharacters) {
  EXPECT_EQ(MEMOLINE("日本 語です", 4, 1).string(), "日本  ");
  EXPECT_EQ(MEMOLINE("été", 5, 1).string(), "été  ");
  EXPECT_EQ(MEMOLINE("été", 5, 2).string(), "     ");
  EXPECT_EQ(MLCOUNT("été été", 3).number(), 2);
}

}  // namespace
}  // namespace corvane
