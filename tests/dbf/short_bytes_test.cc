// The inline compare and copy of a field's bytes against the library's, at
// every length a field can have and at every place a difference can be.
#include "dbf/short_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace corvane::dbf {
namespace {

TEST(ShortBytesTest, CompareAndCopyAgreeWithTheLibraryAtEveryLengthAndPosition) {
  const std::string field = "  -12345.6789012345678901";
  ASSERT_GT(field.size(), kMaxShortBytes);
  for (uint32_t n = 0; n <= kMaxShortBytes; ++n) {
    SCOPED_TRACE(std::to_string(n) + " bytes");
    EXPECT_TRUE(SameShortBytes(field.data(), field.data(), n));
    for (uint32_t at = 0; at < n; ++at) {
      std::string other = field;
      other[at] ^= 0x01;
      EXPECT_FALSE(SameShortBytes(field.data(), other.data(), n)) << "a difference at " << at;
    }
    // Bytes past n are neither compared nor written.
    std::string beyond = field;
    beyond[n] = 'X';
    EXPECT_TRUE(SameShortBytes(field.data(), beyond.data(), n));
    std::string copy(kMaxShortBytes + 1, '#');
    CopyShortBytes(copy.data(), field.data(), n);
    EXPECT_EQ(copy.substr(0, n), field.substr(0, n));
    EXPECT_EQ(copy.substr(n), std::string(kMaxShortBytes + 1 - n, '#'));
  }
}

}  // namespace
}  // namespace corvane::dbf
