#include "dbf/numeric_field.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "dbf/format.h"

namespace corvane::dbf {

bool ParseNumber(std::string_view text, double* value) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end) {
    *value = 0.0;
    return true;
  }
  std::string_view number = text.substr(begin, end - begin);
  size_t i = number[0] == '-' ? 1 : 0;
  size_t digits = 0;
  bool seen_point = false;
  for (; i < number.size(); ++i) {
    char c = number[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;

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

  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                 static_cast<int>(decimals));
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

}  // namespace corvane::dbf
