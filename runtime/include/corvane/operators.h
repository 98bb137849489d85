// Operators on values: comparison, arithmetic and array element access.
//
// Operands that an operator cannot combine raise a runtime error whose args
// hold the operands in order, the right-hand one last, and whose operation
// is the operator's symbol. A division or remainder by zero raises general
// code 12. What the error block answers becomes the operator's result.
//
// Comparisons of two numbers and the test of a logical are inline: the
// record loops make them on every record. Everything else goes to the
// runtime.
#ifndef CORVANE_OPERATORS_H_
#define CORVANE_OPERATORS_H_

#include <cstdint>

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {
namespace detail {

enum class Relation : uint8_t { kLess, kLessEqual, kGreater, kGreaterEqual, kEqual, kExactlyEqual, kNotEqual };

// The relation between two values that are not both numbers.
CORVANE_EXPORT Value CompareValues(Relation relation, const Value& left, const Value& right);
// The test of a value that is not a logical: an error until one is given.
CORVANE_EXPORT bool ConditionOfOther(const Value& value);

// Whether `order` (-1, 0 or 1) satisfies the relation.
constexpr bool Satisfies(Relation relation, int order) {
  switch (relation) {
    case Relation::kLess:
      return order < 0;
    case Relation::kLessEqual:
      return order <= 0;
    case Relation::kGreater:
      return order > 0;
    case Relation::kGreaterEqual:
      return order >= 0;
    case Relation::kEqual:
    case Relation::kExactlyEqual:
      return order == 0;
    case Relation::kNotEqual:
      return order != 0;
  }
  return false;
}

template <Relation relation>
Value Compare(const Value& left, const Value& right) {
  if (left.is_number() && right.is_number()) [[likely]] {
    const double a = left.number(), b = right.number();
    return Satisfies(relation, (a > b) - (a < b));
  }
  return CompareValues(relation, left, right);
}

}  // namespace detail

inline Value Less(const Value& l, const Value& r) { return detail::Compare<detail::Relation::kLess>(l, r); }
inline Value LessEqual(const Value& l, const Value& r) { return detail::Compare<detail::Relation::kLessEqual>(l, r); }
inline Value Greater(const Value& l, const Value& r) { return detail::Compare<detail::Relation::kGreater>(l, r); }
inline Value GreaterEqual(const Value& l, const Value& r) {
  return detail::Compare<detail::Relation::kGreaterEqual>(l, r);
}
// "=": strings compare by the left's length
inline Value Equal(const Value& l, const Value& r) { return detail::Compare<detail::Relation::kEqual>(l, r); }
// "=="
inline Value ExactlyEqual(const Value& l, const Value& r) {
  return detail::Compare<detail::Relation::kExactlyEqual>(l, r);
}
inline Value NotEqual(const Value& l, const Value& r) { return detail::Compare<detail::Relation::kNotEqual>(l, r); }

CORVANE_EXPORT Value Add(const Value& left, const Value& right);  // numbers, strings joined, date + days
CORVANE_EXPORT Value Subtract(const Value& left, const Value& right);
CORVANE_EXPORT Value Multiply(const Value& left, const Value& right);
CORVANE_EXPORT Value Divide(const Value& left, const Value& right);
CORVANE_EXPORT Value Modulo(const Value& left, const Value& right);

// "$": true when the left string occurs in the right one.
CORVANE_EXPORT Value Contains(const Value& needle, const Value& haystack);

// array[index], counted from 1.
CORVANE_EXPORT Value Element(const Value& array, const Value& index);
CORVANE_EXPORT void PutElement(const Value& array, const Value& index, const Value& value);

// The test of an IF or WHILE: a logical, or an error until one is given.
inline bool Condition(const Value& value) {
  if (value.is_logical()) [[likely]]
    return value.logical();
  return detail::ConditionOfOther(value);
}

}  // namespace corvane

#endif  // CORVANE_OPERATORS_H_
