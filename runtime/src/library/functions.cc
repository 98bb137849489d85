// Functions on strings, numbers and arrays.
#include "corvane/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/utf8.h"
#include "core/letter_case.h"
#include "core/printable_text.h"
#include "core/word_wrap.h"
#include "failures/raise.h"
#include "output/text_form.h"

namespace corvane {
namespace {

// Raises an argument error for the named function with its arguments gathered into one array. What
// the raise returns becomes the function's own result, so callers write return Bad(...).
Value Bad(std::string_view function, std::initializer_list<Value> args) {
  return RaiseArgument(function, Value::NewArray(args));
}

// A count argument: a whole number of at least 0.
bool Count(const Value& value, std::size_t* count) {
  // NaN and the infinities are refused, as they have no integer value. Otherwise a negative number
  // counts as 0 and a fraction is cut off: -3 gives 0 and 2.9 gives 2.
  if (!value.is_number() || !std::isfinite(value.number())) return false;
  *count = value.number() < 0 ? 0 : static_cast<std::size_t>(value.number());
  return true;
}

// Raises no error: nil, a value of another type, or a number below 1 (0.5 is cut to 0) gives the
// default.
std::size_t TabSize(const Value& tab_size) {
  std::size_t size = kDefaultTabSize;
  return Count(tab_size, &size) && size > 0 ? size : kDefaultTabSize;
}

}  // namespace

Value VALTYPE(const Value& value) { return Value(TypeLetter(value)); }

Value EMPTY(const Value& value) {
  switch (value.type()) {
    case Value::Type::kNil:
      return true;
    case Value::Type::kNumber:
      return value.number() == 0;
    case Value::Type::kLogical:
      return !value.logical();
    case Value::Type::kDate:
      // A date whose day is 0 is the empty date.
      return value.date().day == 0;
    case Value::Type::kArray:
      return value.array().empty();
    case Value::Type::kString:
      // Blanks, tabs and line breaks alone still count as empty; a string without characters skips
      // the loop and is empty too.
      for (char c : value.string()) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
      }
      return true;
    default:
      return false;
  }
}

// A string's length is in characters, not bytes; an array's is its number of elements. Other
// types, nil among them, raise an argument error.
Value LEN(const Value& value) {
  if (value.is_string()) return static_cast<double>(console::CharacterCount(value.string()));
  if (value.is_array()) return static_cast<double>(value.array().size());
  return Bad("LEN", {value});
}

Value STR(const Value& number) {
  if (!number.is_number()) return Bad("STR", {number});
  const std::string text = NumberText(number.number());
  // Right-aligned in 10 places: "42" gets eight blanks in front, and a longer text is returned
  // uncut.
  return text.size() >= 10 ? text : std::string(10 - text.size(), ' ') + text;
}

// Nil decimals mean none, but the width must be a number. 3.14159 with width 6 and 2 decimals
// gives two blanks and "3.14".
Value STR(const Value& number, const Value& width, const Value& decimals) {
  std::size_t w = 0, d = 0;
  if (!number.is_number() || !Count(width, &w) || (!decimals.is_nil() && !Count(decimals, &d))) {
    return Bad("STR", {number, width, decimals});
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(w), static_cast<int>(d), number.number());
  std::string text = buffer;
  // A number that does not fit is shown as asterisks rather than cut to a wrong value: 12345 in
  // width 3 gives "***".
  if (text.size() > w) text.assign(w, '*');
  return text;
}

Value LTRIM(const Value& text) {
  if (!text.is_string()) return Bad("LTRIM", {text});
  const std::size_t start = text.string().find_first_not_of(' ');
  // A text of blanks alone has no start, and substr would throw on npos.
  return start == std::string::npos ? std::string() : text.string().substr(start);
}

Value RTRIM(const Value& text) {
  if (!text.is_string()) return Bad("RTRIM", {text});
  const std::size_t end = text.string().find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.string().substr(0, end + 1);
}

// Trims the end only; a wrong argument is therefore reported under the name RTRIM.
Value TRIM(const Value& text) { return RTRIM(text); }

Value LEFT(const Value& text, const Value& count) {
  std::size_t n = 0;
  if (!text.is_string() || !Count(count, &n)) return Bad("LEFT", {text, count});
  // substr counts bytes, so the character count is first turned into a byte length.
  return text.string().substr(0, console::CharactersLength(text.string(), n));
}

Value PADL(const Value& value, const Value& width, const Value& fill) {
  std::size_t w = 0;
  if (!Count(width, &w) || !fill.is_string() || fill.string().empty()) return Bad("PADL", {value, width, fill});
  std::string text = value.is_string() ? value.string() : value.is_nil() ? std::string() : TextForm(value);
  // A longer text keeps its right end: "12345" in width 3 gives "345", while "7" filled with "0"
  // gives "007".
  if (text.size() >= w) return text.substr(text.size() - w);
  return std::string(w - text.size(), fill.string().front()) + text;
}

Value REPLICATE(const Value& text, const Value& count) {
  std::size_t n = 0;
  if (!text.is_string() || !Count(count, &n)) return Bad("REPLICATE", {text, count});
  std::string result;
  result.reserve(text.string().size() * n);
  for (std::size_t i = 0; i < n; ++i) result += text.string();
  return result;
}

Value SPACE(const Value& count) {
  std::size_t n = 0;
  if (!Count(count, &n)) return Bad("SPACE", {count});
  return std::string(n, ' ');
}

Value STRTRAN(const Value& text, const Value& search, const Value& replace) {
  if (!text.is_string() || !search.is_string() || !replace.is_string()) {
    return Bad("STRTRAN", {text, search, replace});
  }
  const std::string& from = search.string();
  // An empty search text would be found again at the same place forever.
  if (from.empty()) return text;
  std::string result;
  const std::string& source = text.string();
  std::size_t start = 0;
  // The search goes on behind each hit in the source, so inserted text is never searched: "aa"
  // replaced by "b" in "aaa" gives "ba".
  for (std::size_t hit; (hit = source.find(from, start)) != std::string::npos; start = hit + from.size()) {
    result.append(source, start, hit - start);
    result += replace.string();
  }
  result.append(source, start, std::string::npos);
  return result;
}

Value CHR(const Value& code) {
  if (!code.is_number()) return Bad("CHR", {code});
  // Only the low byte counts: 321 is 256 + 65 and gives "A". The result is one raw byte, even for
  // codes above 127.
  return std::string(1, static_cast<char>(static_cast<unsigned char>(static_cast<long>(code.number()) & 0xFF)));
}

Value UPPER(const Value& text) {
  if (!text.is_string()) return Bad("UPPER", {text});
  return UpperCase(text.string());
}

// Grows the caller's array in place, although the Value is const, and returns the element, not the
// array.
Value AADD(const Value& array, const Value& element) {
  if (!array.is_array()) return Bad("AADD", {array, element});
  array.array().push_back(element);
  return element;
}

Value AEVAL(const Value& array, const Value& block) {
  if (!array.is_array() || !block.is_block()) return Bad("AEVAL", {array, block});
  // The block may change the array; the elements are visited by position.
  for (std::size_t i = 0; i < array.array().size(); ++i) {
    // A copy, because the block may append to the array and so move its storage. The size is read
    // anew each round, so appended elements are visited too.
    const Value element = array.array()[i];
    EVAL(block, {element, Value(static_cast<double>(i + 1))});
  }
  return array;
}

// Wrapping is on unless word_wrap is false, so nil wraps. MEMOLINE splits in the same way; its
// line numbers match this count only for the same width, tab size and wrapping.
Value MLCOUNT(const Value& text, const Value& width, const Value& tab_size, const Value& word_wrap) {
  std::size_t w = 0;
  if (!text.is_string() || !Count(width, &w)) return Bad("MLCOUNT", {text, width});
  return static_cast<double>(WrapLines(text.string(), w, TabSize(tab_size), !word_wrap.is_false()).size());
}

Value MEMOLINE(const Value& text, const Value& width, const Value& line, const Value& tab_size,
               const Value& word_wrap) {
  std::size_t w = 0, n = 0;
  if (!text.is_string() || !Count(width, &w) || !Count(line, &n)) return Bad("MEMOLINE", {text, width, line});
  const auto lines = WrapLines(text.string(), w, TabSize(tab_size), !word_wrap.is_false());
  // Lines count from 1; a number outside the text gives a blank line of full width.
  if (n < 1 || n > lines.size()) return std::string(w, ' ');
  std::string result = lines[n - 1];
  // std::min keeps the unsigned subtraction from wrapping around when a line has more than w
  // characters. Four characters in width 10 get 6 blanks.
  result.append(w - std::min(w, console::CharacterCount(result)), ' ');
  return result;
}

Value VAR2CHAR(const Value& value) { return TextForm(value); }

Value PRINTABLE(const Value& value) { return PrintableText(TextForm(value)); }

}  // namespace corvane
