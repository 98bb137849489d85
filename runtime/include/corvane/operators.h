// Operators on values: comparison, arithmetic and array element access.
//
// Operands that an operator cannot combine raise a runtime error whose args
// hold the operands in order, the right-hand one last, and whose operation
// is the operator's symbol. A division or remainder by zero raises general
// code 12. What the error block answers becomes the operator's result.
#ifndef CORVANE_OPERATORS_H_
#define CORVANE_OPERATORS_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

CORVANE_EXPORT Value Less(const Value& left, const Value& right);
CORVANE_EXPORT Value LessEqual(const Value& left, const Value& right);
CORVANE_EXPORT Value Greater(const Value& left, const Value& right);
CORVANE_EXPORT Value GreaterEqual(const Value& left, const Value& right);
CORVANE_EXPORT Value Equal(const Value& left, const Value& right);        // "=": strings compare by the left's length
CORVANE_EXPORT Value ExactlyEqual(const Value& left, const Value& right);  // "=="
CORVANE_EXPORT Value NotEqual(const Value& left, const Value& right);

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
CORVANE_EXPORT bool Condition(const Value& value);

}  // namespace corvane

#endif  // CORVANE_OPERATORS_H_
