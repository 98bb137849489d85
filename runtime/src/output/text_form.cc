// Text forms of values for console output.
#include "output/text_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "corvane/settings.h"

namespace corvane {

// Whole numbers below 1e15 in size print without an exponent; others get the fewest significant
// digits that read back equal. So 1001 gives "1001", -12.25 stops at precision 4, and 1e15 itself
// comes out as "1e+15".
std::string NumberText(double number) {
  if (std::isnan(number)) return "NaN";
  // Also catches negative zero, which "%.0f" would print as "-0".
  if (number == 0) return "0";
  char buffer[64];
  if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", number);
    return buffer;
  }
  // The shortest form that reads back as the same double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
    if (std::strtod(buffer, nullptr) == number) break;
  }
  return buffer;
}

namespace {

// A date in a format such as "dd/mm/yyyy": dd, mm, yy and yyyy are replaced.
std::string DateText(Date date, const std::string& format) {
  // Day 0 marks the empty date: the letters become blanks and the separators stay, so "mm/dd/yy"
  // keeps its width of eight.
  if (date.day == 0) {
    std::string blank = format;
    for (char& c : blank) {
      if (c == 'd' || c == 'm' || c == 'y' || c == 'D' || c == 'M' || c == 'Y') c = ' ';
    }
    return blank;
  }
  int year = 0, month = 0, day = 0;
  date.ToYmd(&year, &month, &day);
  std::string text;
  for (std::size_t i = 0; i < format.size();) {
    auto starts = [&](std::string_view token) {
      if (format.size() - i < token.size()) return false;
      for (std::size_t k = 0; k < token.size(); ++k) {
        // Setting bit 0x20 turns an upper-case letter into its lower-case form, so "MM" matches
        // the token "mm".
        if ((format[i + k] | 0x20) != token[k]) return false;
      }
      return true;
    };
    char part[16];
    // Must be tested before "yy", or 2024 in a "yyyy" format would print as "2424".
    if (starts("yyyy")) {
      std::snprintf(part, sizeof part, "%04d", year);
      i += 4;
    } else if (starts("yy")) {
      std::snprintf(part, sizeof part, "%02d", year % 100);
      i += 2;
    } else if (starts("mm")) {
      std::snprintf(part, sizeof part, "%02d", month);
      i += 2;
    } else if (starts("dd")) {
      std::snprintf(part, sizeof part, "%02d", day);
      i += 2;
    } else {
      // Anything that is not a token is copied as it stands, a single d, m or y included.
      part[0] = format[i];
      part[1] = '\0';
      ++i;
    }
    text += part;
  }
  return text;
}

}  // namespace

std::string TextForm(const Value& value) {
  switch (value.type()) {
    case Value::Type::kNil:
      return "NIL";
    case Value::Type::kNumber:
      return NumberText(value.number());
    case Value::Type::kString:
      return value.string();
    case Value::Type::kLogical:
      return value.logical() ? ".T." : ".F.";
    case Value::Type::kDate: {
      const Value setting = SET(setting::kDateFormat);
      // SET stores a value of any type for the date format, so one that is not a string falls back
      // here.
      std::string format = setting.is_string() ? setting.string() : "mm/dd/yy";
      // Four-digit years (setting 40) widen a two-digit year of the format.
      if (SET(setting::kCentury).is_true() && format.find("yyyy") == std::string::npos) {
        // Only the local copy is widened: "mm/dd/yy" becomes "mm/dd/yyyy" while setting 4 keeps
        // its text.
        if (const std::size_t at = format.find("yy"); at != std::string::npos) format.replace(at, 2, "yyyy");
      }
      return DateText(value.date(), format);
    }
    case Value::Type::kArray: {
      std::string text = "{";
      const Array& elements = value.array();
      for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        // Elements take this same form, nested arrays included, and strings get no quotes: {1, {a,
        // .T.}}.
        text += TextForm(elements[i]);
      }
      return text + "}";
    }
    case Value::Type::kObject:
      return std::string(value.object()->ClassName()) + " object";
    case Value::Type::kBlock:
      return value.block()->source();
  }
  return {};
}

}  // namespace corvane
