// Operators on values.
#include "corvane/operators.h"

#include <cmath>

#include "corvane/error_codes.h"
#include "failures/raise.h"

namespace corvane {
namespace {

// Shared by the operators for operand kinds they do not take. The error carries both operands, and
// the value RaiseForValue returns stands in as the operator's result.
Value Mismatch(std::string_view symbol, const Value& left, const Value& right) {
  auto error = NewError(gen::kTypeMismatch, 1, "BASE", symbol, "Argument error");
  error->args = Value::NewArray({left, right});
  error->canSubstitute = true;
  return RaiseForValue(error);
}

// -1, 0 or 1 for two values of one comparable kind; false when the kinds differ.
bool OrderOf(const Value& left, const Value& right, bool exact, int* order) {
  // No conversion between kinds: a number against a string is a mismatch, and so is nil against
  // anything but nil.
  if (left.type() != right.type()) return false;
  switch (left.type()) {
    case Value::Type::kNumber:
      *order = (left.number() > right.number()) - (left.number() < right.number());
      return true;
    case Value::Type::kDate:
      *order = (left.date().day > right.date().day) - (left.date().day < right.date().day);
      return true;
    case Value::Type::kLogical:
      *order = static_cast<int>(left.logical()) - static_cast<int>(right.logical());
      return true;
    case Value::Type::kString: {
      std::string_view a = left.string(), b = right.string();
      // "=" compares only as far as the right-hand string goes.
      if (!exact && b.size() < a.size()) a = a.substr(0, b.size());
      // With "ABC" on the left and "AB" on the right, the cut makes both "AB" and the order 0; the
      // other way round nothing is cut and the order is -1. An empty right-hand string therefore
      // equals any left-hand one. The cut applies to every relation except "==", so "ABC" > "AB"
      // does not hold either.
      const int c = a.compare(b);
      *order = (c > 0) - (c < 0);
      return true;
    }
    case Value::Type::kNil:
      *order = 0;
      return true;
    default:
      return false;
  }
}

// Takes the result already computed; the operands serve only as the error's arguments. Infinity
// and NaN both count as overflow.
Value Arithmetic(std::string_view symbol, const Value& left, const Value& right, double result) {
  if (!std::isfinite(result)) {
    auto error = NewError(gen::kNumericOverflow, 1, "BASE", symbol, "Numeric overflow");
    error->args = Value::NewArray({left, right});
    error->canSubstitute = true;
    return RaiseForValue(error);
  }
  return result;
}

Value ZeroDivide(std::string_view symbol, const Value& left, const Value& right) {
  auto error = NewError(gen::kZeroDivide, sub::kZeroDivisor, "BASE", symbol, "Zero divisor");
  error->args = Value::NewArray({left, right});
  error->canSubstitute = true;
  return RaiseForValue(error);
}

bool BothNumbers(const Value& left, const Value& right) { return left.is_number() && right.is_number(); }

}  // namespace

namespace detail {

Value CompareValues(Relation relation, const Value& left, const Value& right) {
  // Indexed by the numeric value of the relation, so the symbols have to stay in the order of the
  // enumerators.
  static constexpr std::string_view kSymbols[] = {"<", "<=", ">", ">=", "=", "==", "<>"};
  const bool exact = relation == Relation::kExactlyEqual;
  int order = 0;
  if (!OrderOf(left, right, exact, &order)) {
    return Mismatch(kSymbols[static_cast<std::size_t>(relation)], left, right);
  }
  return Satisfies(relation, order);
}

bool ConditionOfOther(const Value& value) {
  Value test = value;
  // A substitute is tested like the original value, so another non-logical answer raises the error
  // again. The loop ends with a logical value, or with nil, which counts as false.
  while (!test.is_logical()) {
    auto error = NewError(gen::kTypeMismatch, 2, "BASE", "IF", "Condition is not a logical value");
    error->args = Value::NewArray({test});
    error->canSubstitute = true;
    error->canDefault = true;
    test = RaiseForValue(error);
    if (test.is_nil()) return false;
  }
  return test.logical();
}

}  // namespace detail

Value Add(const Value& left, const Value& right) {
  if (BothNumbers(left, right)) return Arithmetic("+", left, right, left.number() + right.number());
  if (left.is_string() && right.is_string()) return left.string() + right.string();
  if (left.is_date() && right.is_number()) {
    // Fractions of a day are rounded, halves away from zero: adding 2.5 moves the date 3 days on,
    // -2.5 moves it 3 back. The date has to be the left operand; number + date is a mismatch.
    return Date{left.date().day + static_cast<int64_t>(std::llround(right.number()))};
  }
  return Mismatch("+", left, right);
}

Value Subtract(const Value& left, const Value& right) {
  if (BothNumbers(left, right)) return Arithmetic("-", left, right, left.number() - right.number());
  if (left.is_date() && right.is_date()) return static_cast<double>(left.date().day - right.date().day);
  return Mismatch("-", left, right);
}

Value Multiply(const Value& left, const Value& right) {
  if (BothNumbers(left, right)) return Arithmetic("*", left, right, left.number() * right.number());
  return Mismatch("*", left, right);
}

Value Divide(const Value& left, const Value& right) {
  if (!BothNumbers(left, right)) return Mismatch("/", left, right);
  // Tested before dividing, since the infinity or NaN from a zero divisor would otherwise be
  // reported by Arithmetic as an overflow.
  if (right.number() == 0) return ZeroDivide("/", left, right);
  return Arithmetic("/", left, right, left.number() / right.number());
}

Value Modulo(const Value& left, const Value& right) {
  if (!BothNumbers(left, right)) return Mismatch("%", left, right);
  if (right.number() == 0) return ZeroDivide("%", left, right);
  // fmod keeps the sign of the left operand: -7 % 3 gives -1, not 2.
  return Arithmetic("%", left, right, std::fmod(left.number(), right.number()));
}

Value Contains(const Value& needle, const Value& haystack) {
  if (!needle.is_string() || !haystack.is_string()) return Mismatch("$", needle, haystack);
  // Case matters, and an empty needle is found in every string.
  return haystack.string().find(needle.string()) != std::string::npos;
}

Value Element(const Value& array, const Value& index) {
  if (!array.is_array() || !index.is_number()) return Mismatch("[]", array, index);
  const double i = index.number();
  // Indexes are 1-based and whole: with three elements 1, 2 and 3 pass, while 0, 4 and 2.5 raise
  // the error. NaN fails too, as it differs from its own trunc, so the cast below only sees values
  // in range.
  if (i < 1 || i > static_cast<double>(array.array().size()) || i != std::trunc(i)) {
    auto error = NewError(gen::kBound, sub::kArrayAccess, "BASE", "[]", "Bound error: array access");
    error->args = Value::NewArray({array, index});
    error->canSubstitute = true;
    return RaiseForValue(error);
  }
  return array.array()[static_cast<std::size_t>(i) - 1];
}

void PutElement(const Value& array, const Value& index, const Value& value) {
  if (!array.is_array() || !index.is_number()) {
    Mismatch("[]", array, index);
    return;
  }
  const double i = index.number();
  if (i < 1 || i > static_cast<double>(array.array().size()) || i != std::trunc(i)) {
    auto error = NewError(gen::kBound, sub::kArrayAssign, "BASE", "[]", "Bound error: array assign");
    error->args = Value::NewArray({array, index});
    // Unlike Element, there is no result to substitute, so the error offers the default instead;
    // once RaiseForValue returns, the assignment is skipped and the array stays as it was.
    error->canDefault = true;
    RaiseForValue(error);
    return;
  }
  array.array()[static_cast<std::size_t>(i) - 1] = value;
}

}  // namespace corvane
