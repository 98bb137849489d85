// Fuzz target: the numeric field reader and writer.
//
// Input: width, decimals and an 8-byte double, then text. The text is read
// strictly; a value read is finite, and the field reader for those decimals
// reads the same. The double is written in the field's
// shape into a buffer of exactly the field's width (ASan sees any byte
// past it): a refusal leaves the buffer untouched, and what is written reads
// back as the value rounded to the field's decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "dbf/numeric_field.h"
#include "fuzz_target.h"

using corvane::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kPrefix = 10;
  if (size < kPrefix) return 0;
  uint32_t width = data[0] % 20 + 1;
  uint32_t decimals = data[1] % width;
  if (decimals > 0 && decimals + 2 > width) decimals = 0;
  double value = 0;
  std::memcpy(&value, data + 2, sizeof value);
  std::string_view text(reinterpret_cast<const char*>(data + kPrefix), size - kPrefix);

  double read = 0;
  const bool number = corvane::dbf::ParseNumber(text, &read);
  if (number) Check(std::isfinite(read));
  // The field reader gives the general reader's answer, bit for bit.
  double field_read = 0;
  Check(corvane::dbf::ParseFieldNumber(text, decimals, &field_read) == number);
  Check(std::memcmp(&field_read, &read, sizeof read) == 0);

  auto field = std::make_unique<char[]>(width);
  std::memset(field.get(), '#', width);
  if (!corvane::dbf::FormatNumber(value, width, decimals, field.get())) {
    for (uint32_t i = 0; i < width; ++i) Check(field[i] == '#');
    return 0;
  }
  double back = 0;
  Check(corvane::dbf::ParseNumber(std::string_view(field.get(), width), &back));
  double step = std::pow(10.0, -static_cast<double>(decimals));
  Check(std::fabs(back - value) <= step / 2 + std::fabs(value) * 1e-15 + 1e-300);
  return 0;
}
