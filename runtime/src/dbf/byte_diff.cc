#include "dbf/byte_diff.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane::dbf {
namespace {

constexpr size_t kWord = sizeof(uint64_t);
constexpr bool kLittle = std::endian::native == std::endian::little;

// The bits set where the words at p and q differ.
uint64_t WordDifference(const char* p, const char* q) {
  uint64_t x = 0;
  uint64_t y = 0;
  std::memcpy(&x, p, kWord);
  std::memcpy(&y, q, kWord);
  return x ^ y;
}

// Byte positions within a word, in memory order, of its first and last set bit.
size_t FirstByte(uint64_t diff) {
  return static_cast<size_t>(kLittle ? std::countr_zero(diff) : std::countl_zero(diff)) / 8;
}
size_t LastByte(uint64_t diff) {
  return kWord - 1 - static_cast<size_t>(kLittle ? std::countl_zero(diff) : std::countr_zero(diff)) / 8;
}

}  // namespace

size_t FirstDifference(const char* a, const char* b, size_t begin, size_t end) {
  size_t i = begin;
  for (; end - i >= kWord; i += kWord) {
    if (uint64_t diff = WordDifference(a + i, b + i)) return i + FirstByte(diff);
  }
  for (; i < end; ++i) {
    if (a[i] != b[i]) return i;
  }
  return end;
}

size_t LastDifference(const char* a, const char* b, size_t begin, size_t end) {
  size_t i = end;
  for (; i - begin >= kWord; i -= kWord) {
    if (uint64_t diff = WordDifference(a + i - kWord, b + i - kWord)) {
      return i - kWord + LastByte(diff);
    }
  }
  while (i > begin) {
    --i;
    if (a[i] != b[i]) return i;
  }
  return end;
}

}  // namespace corvane::dbf
