#include "dbf/numeric_field.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "dbf/format.h"

namespace corvane::dbf {
namespace {

// The text of zero, the value most writes store, copied rather than
// converted. Each pattern ends where the text of a 20-wide field of zero
// with that many decimals ends; a narrower field takes its last characters.
bool FormatZero(uint32_t width, uint32_t decimals, char* out) {
  constexpr std::string_view kNoDecimals = "                   0";
  constexpr std::string_view kDecimals = "                  0.000000000000000000";
  static_assert(kNoDecimals.size() == format::kMaxNumericLength);
  static_assert(kDecimals.size() == 2 * format::kMaxNumericLength - 2);
  uint32_t length = decimals == 0 ? 1 : decimals + 2;  // "0" or "0." and the zeros
  if (length > width) return false;
  constexpr uint32_t kWidest = format::kMaxNumericLength;
  const char* text =
      decimals == 0 ? kNoDecimals.data() + (kWidest - width) : kDecimals.data() + (kWidest + decimals - width);
  std::memcpy(out, text, width);
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, double* value) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end || text.find_first_not_of('*') == std::string_view::npos) {
    *value = 0.0;
    return true;
  }
  std::string_view number = text.substr(begin, end - begin);
  bool negative = number[0] == '-';
  size_t digits = 0;
  size_t decimals = 0;
  uint64_t mantissa = 0;  // the digits as an integer; exact while digits <= numeric_text::kExactDigits
  bool seen_point = false;
  for (size_t i = negative ? 1 : 0; i < number.size(); ++i) {
    char c = number[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (seen_point) ++decimals;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;

  if (digits <= numeric_text::kExactDigits) {
    double magnitude = static_cast<double>(mantissa) / numeric_text::kPowersOfTen[decimals];
    *value = negative && mantissa != 0 ? -magnitude : magnitude;  // "-0" reads as plain 0
    return true;
  }
  double parsed = 0.0;
  const char* last = number.data() + number.size();
  auto [ptr, ec] = std::from_chars(number.data(), last, parsed, std::chars_format::fixed);
  if (ec != std::errc() || ptr != last) return false;
  *value = parsed == 0.0 ? 0.0 : parsed;  // "-0" reads as plain 0
  return true;
}

bool FormatNumber(double value, uint32_t width, uint32_t decimals, char* out) {
  assert(width >= 1 && width <= format::kMaxNumericLength && decimals < width);
  // Anything of 1e21 or more cannot fit 20 characters; the bound also keeps
  // the fixed-form text within the buffer below.
  if (!std::isfinite(value) || std::fabs(value) >= 1e21) return false;
  if (value == 0.0) return FormatZero(width, decimals, out);

  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, static_cast<int>(decimals));
  if (ec != std::errc()) return false;
  char* begin = text;
  if (*begin == '-' && std::all_of(begin + 1, end, [](char c) { return c == '0' || c == '.'; })) {
    ++begin;  // -0, -0.00: the value rounded to zero, and zero has no sign
  }
  auto length = static_cast<size_t>(end - begin);
  if (length > width) return false;
  std::memset(out, ' ', width - length);
  std::memcpy(out + (width - length), begin, length);
  return true;
}

namespace {

uint64_t LoadLittleEndian(const char* bytes, uint32_t width) {
  uint64_t value = 0;
  for (uint32_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

void StoreLittleEndian(uint64_t value, uint32_t width, char* out) {
  for (uint32_t i = 0; i < width; ++i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
}

}  // namespace

double ReadBinaryNumber(format::NumberEncoding encoding, const char* bytes) {
  using format::NumberEncoding;
  const uint32_t width = format::BinaryNumberWidth(encoding);
  const uint64_t raw = LoadLittleEndian(bytes, width);
  switch (encoding) {
    case NumberEncoding::kInt32:
      return static_cast<int32_t>(static_cast<uint32_t>(raw));
    case NumberEncoding::kCurrency:
      return static_cast<double>(static_cast<int64_t>(raw)) / format::kCurrencyScale;
    case NumberEncoding::kDouble: {
      const double value = std::bit_cast<double>(raw);
      return value == 0.0 ? 0.0 : value;  // -0 reads as plain 0
    }
    default:
      assert(false && "not a binary number");
      return 0;
  }
}

bool WriteBinaryNumber(format::NumberEncoding encoding, double value, char* out) {
  using format::NumberEncoding;
  if (!std::isfinite(value)) return false;
  if (value == 0.0) value = 0.0;  // no -0
  uint64_t raw = 0;
  switch (encoding) {
    case NumberEncoding::kInt32:
      if (value != std::trunc(value) || value < INT32_MIN || value > INT32_MAX) return false;
      raw = static_cast<uint32_t>(static_cast<int32_t>(value));
      break;
    case NumberEncoding::kCurrency: {
      // The range of int64 in 1/10,000ths, short of its very ends, which a
      // double cannot tell apart.
      const double scaled = std::nearbyint(value * format::kCurrencyScale);
      if (!(std::fabs(scaled) < 9.2e18)) return false;
      raw = static_cast<uint64_t>(static_cast<int64_t>(scaled));
      break;
    }
    case NumberEncoding::kDouble:
      raw = std::bit_cast<uint64_t>(value);
      break;
    default:
      return false;
  }
  StoreLittleEndian(raw, format::BinaryNumberWidth(encoding), out);
  return true;
}

}  // namespace corvane::dbf
