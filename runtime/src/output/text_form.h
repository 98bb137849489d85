// The text form that console output gives to each kind of value.
//
// Strings as they are; numbers in decimal without padding (21, -3.5);
// logicals .T. and .F.; NIL as NIL; dates in the date format of setting 4;
// arrays as {a, b}; objects by class name; code blocks by their source text.
#ifndef CORVANE_RUNTIME_TEXT_FORM_H_
#define CORVANE_RUNTIME_TEXT_FORM_H_

#include <string>

#include "corvane/value.h"

namespace corvane {

std::string TextForm(const Value& value);
// A number in decimal, as few digits as it needs: 1001, 0.5, -12.25.
std::string NumberText(double number);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_TEXT_FORM_H_
