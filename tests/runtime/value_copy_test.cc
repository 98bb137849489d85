// A copy of a value that runs out of memory: it throws std::bad_alloc and
// leaves every value whole, so that the error road can take the failure.
// This binary's operator new fails on request, as memory running out would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "corvane/value.h"

namespace {

// Counts down the allocations still to succeed; 0 fails none.
int allocations_before_failure = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_before_failure > 0 && --allocations_before_failure == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace corvane {
namespace {

const std::string kLongText = "a text too long to be kept inside the string itself";

TEST(ValueCopy, ACopyOfTextThatRunsOutOfMemoryThrowsAndLeavesBothValuesWhole) {
  const Value text(kLongText);
  allocations_before_failure = 1;
  EXPECT_THROW({ const Value copy(text); }, std::bad_alloc);
  allocations_before_failure = 1;
  Value number(5.0);
  EXPECT_THROW(number = text, std::bad_alloc);
  allocations_before_failure = 0;

  EXPECT_EQ(text.string(), kLongText);
  EXPECT_TRUE(number.is_number()) << "a failed assignment keeps the old value";
  number = text;
  EXPECT_EQ(number.string(), kLongText);
}

}  // namespace
}  // namespace corvane
