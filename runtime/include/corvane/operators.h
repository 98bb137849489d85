// Operators on values: comparison, arithmetic and array element access.
//
// Operands that an operator cannot combine raise a runtime error whose args
// hold the operands in order, the right-hand one last, and whose operation
// is the operator's symbol. A division or remainder by zero raises general
// code 12. What the error block answers becomes the operator's result.
#ifndef CORVANE_OPERATORS_H_
#define CORVANE_OPERATORS_H_

#include "corvane/value.h"

namespace corvane {

Value Less(const Value& left, const Value& right);
Value LessEqual(const Value& left, const Value& right);
Value Greater(const Value& left, const Value& right);
Value GreaterEqual(const Value& left, const Value& right);
Value Equal(const Value& left, const Value& right);        // "=": strings compare by the left's length
Value ExactlyEqual(const Value& left, const Value& right);  // "=="
Value NotEqual(const Value& left, const Value& right);

Value Add(const Value& left, const Value& right);  // numbers, strings joined, date + days
Value Subtract(const Value& left, const Value& right);
Value Multiply(const Value& left, const Value& right);
Value Divide(const Value& left, const Value& right);
Value Modulo(const Value& left, const Value& right);

// "$": true when the left string occurs in the right one.
Value Contains(const Value& needle, const Value& haystack);

// array[index], counted from 1.
Value Element(const Value& array, const Value& index);
void PutElement(const Value& array, const Value& index, const Value& value);

// The test of an IF or WHILE: a logical, or an error until one is given.
bool Condition(const Value& value);

}  // namespace corvane

#endif  // CORVANE_OPERATORS_H_
