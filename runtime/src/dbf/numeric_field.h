// The text of N and F fields: one strict reader and one exact writer.
//
// A field holds a decimal number right-aligned in blanks, as
// printf("%*.*f", length, decimals, value) writes it. The reader accepts
// exactly that shape and nothing looser: optional blanks, an optional '-',
// digits with at most one '.', optional blanks; an all-blank field is 0, and
// so is a field all of '*', the NULL that some writers leave. Anything else
// (a '+', an exponent, hex, a comma, NULs, '*' beside digits, a lone '-') is
// refused, so garbage is never mistaken for a number. The writer
// never uses exponent form, never writes "-0", and never writes outside the
// field: a value that does not fit is refused and the field is left alone.
// Both are locale-independent and allocation-free.
#ifndef CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_
#define CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dbf/format.h"

namespace corvane::dbf {

// Returns false when `text` is not a plain decimal number (nothing stored).
bool ParseNumber(std::string_view text, double* value);

namespace numeric_text {
// Up to 15 digits are an integer below 2^53 and so exact in a double, as is
// every power of ten up to 10^22: one correctly rounded division then gives
// exactly what the general decimal conversion gives.
inline constexpr size_t kExactDigits = 15;
inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
}  // namespace numeric_text

// What ParseNumber() gives, quicker for the text FormatNumber() writes in
// a field of `decimals` decimals; any other text goes to ParseNumber().
// Inline: the record loops read a number field on every record.
[[gnu::always_inline]] inline bool ParseFieldNumber(std::string_view text, uint32_t decimals, double* value) {
  // The shape written: blanks, an optional '-', at least one digit and,
  // with decimals, a '.' and that many digits at the very end. The digits
  // make the same integer, divided by the same power of ten, as above.
  if (decimals >= text.size()) return ParseNumber(text, value);
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* const point = decimals == 0 ? end : end - decimals - 1;
  if (point - p >= 8) {  // the blanks of a wide field a word at a time
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const uint64_t other = word ^ 0x2020202020202020;
    p += other != 0 ? std::countr_zero(other) / 8 : 8;
  }
  while (p < point && *p == ' ') ++p;
  const bool negative = p < point && *p == '-';
  if (negative) ++p;
  const char* const first = p;
  uint64_t mantissa = 0;
  auto add_digits = [&mantissa](const char* from, const char* to) {
    for (; from < to; ++from) {
      const auto digit = static_cast<unsigned>(*from) - '0';
      if (digit > 9) return false;
      mantissa = mantissa * 10 + digit;
    }
    return true;
  };
  const auto digits = static_cast<size_t>(point - first) + decimals;
  if (first == point || digits > numeric_text::kExactDigits || !add_digits(first, point) ||
      (decimals != 0 && (*point != '.' || !add_digits(point + 1, end)))) {
    return ParseNumber(text, value);
  }
  const double magnitude = static_cast<double>(mantissa) / numeric_text::kPowersOfTen[decimals];
  *value = negative && mantissa != 0 ? -magnitude : magnitude;
  return true;
}

// Writes `value` into out[0, width) with `decimals` digits after the point,
// rounded as printf rounds the binary value. Returns false, leaving `out`
// untouched, when the value is not finite or needs more than `width`
// characters. Requires 1 <= width <= 20 and decimals < width.
bool FormatNumber(double value, uint32_t width, uint32_t decimals, char* out);

// Visual FoxPro's binary numbers (I, Y, B), little-endian in
// BinaryNumberWidth(encoding) bytes. The writer refuses, leaving `out`
// untouched, what the field cannot hold: a fraction or a value beyond the
// range of I, a value beyond Y's, anything not finite; it stores no -0.
double ReadBinaryNumber(format::NumberEncoding encoding, const char* bytes);
bool WriteBinaryNumber(format::NumberEncoding encoding, double value, char* out);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_
