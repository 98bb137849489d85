// The word-at-a-time scans agree with a byte-by-byte comparison.
#include "dbf/byte_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::dbf {
namespace {

// The slow pair are the reference answers: both take the half-open range [begin, end) and return
// end when nothing differs, which a caller can tell from a hit because end itself is never
// compared.
size_t SlowFirst(const std::string& a, const std::string& b, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (a[i] != b[i]) return i;
  }
  return end;
}

// Counting i down from end and reading i - 1 keeps the unsigned index from wrapping when begin is
// 0.
size_t SlowLast(const std::string& a, const std::string& b, size_t begin, size_t end) {
  for (size_t i = end; i > begin; --i) {
    if (a[i - 1] != b[i - 1]) return i - 1;
  }
  return end;
}

TEST(ByteDiffTest, EqualRangesHaveNoDifference) {
  std::string a(37, 'x');
  EXPECT_EQ(FirstDifference(a.data(), a.data(), 0, a.size()), a.size());
  EXPECT_EQ(LastDifference(a.data(), a.data(), 0, a.size()), a.size());
  EXPECT_EQ(FirstDifference(a.data(), a.data(), 5, 5), 5u);
  EXPECT_EQ(LastDifference(a.data(), a.data(), 5, 5), 5u);
}

// Every placement of one or two differing bytes, and every sub-range around
// them, so word boundaries fall everywhere.
TEST(ByteDiffTest, MatchesByteByByteScan) {
  // 29 is three groups of eight bytes and five over, so ranges also end in a partial group.
  const size_t size = 29;
  const std::string base(size, '0');
  for (size_t p = 0; p < size; ++p) {
    for (size_t q = p; q < size; ++q) {
      std::string other = base;
      other[p] = '1';
      // When q equals p this overwrites the '1', which gives the case of a single differing byte.
      other[q] = static_cast<char>(0x80);
      for (size_t begin = 0; begin <= size; ++begin) {
        for (size_t end = begin; end <= size; ++end) {
          ASSERT_EQ(FirstDifference(base.data(), other.data(), begin, end), SlowFirst(base, other, begin, end))
              << p << ' ' << q << ' ' << begin << ' ' << end;
          ASSERT_EQ(LastDifference(base.data(), other.data(), begin, end), SlowLast(base, other, begin, end))
              << p << ' ' << q << ' ' << begin << ' ' << end;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvane::dbf
