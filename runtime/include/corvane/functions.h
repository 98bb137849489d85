// The runtime's functions on strings, numbers and arrays.
//
// They take any value: an argument of a type a function cannot use raises a
// runtime error (general code 36) naming the function.
#ifndef CORVANE_FUNCTIONS_H_
#define CORVANE_FUNCTIONS_H_

#include "corvane/value.h"

namespace corvane {

Value VALTYPE(const Value& value);
// True for NIL, 0, false, the empty date, an empty array and a string of blanks only.
Value EMPTY(const Value& value);
Value LEN(const Value& value);
// A number right-aligned in 10 columns (more when it needs them); decimals as the number has them.
Value STR(const Value& number);
Value STR(const Value& number, const Value& width, const Value& decimals = {});
Value LTRIM(const Value& text);
Value RTRIM(const Value& text);
Value TRIM(const Value& text);
Value LEFT(const Value& text, const Value& count);
Value PADL(const Value& value, const Value& width, const Value& fill = " ");
Value REPLICATE(const Value& text, const Value& count);
Value SPACE(const Value& count);
Value STRTRAN(const Value& text, const Value& search, const Value& replace = "");
Value CHR(const Value& code);
Value UPPER(const Value& text);
Value AADD(const Value& array, const Value& element);
// Calls block(element, position) for each element, in order; returns the array.
Value AEVAL(const Value& array, const Value& block);
// Word wrap: lines of at most width characters; MEMOLINE pads its line with blanks to the width.
Value MLCOUNT(const Value& text, const Value& width = 79, const Value& tab_size = {},
              const Value& word_wrap = true);
Value MEMOLINE(const Value& text, const Value& width = 79, const Value& line = 1,
               const Value& tab_size = {}, const Value& word_wrap = true);
// A text form of any value.
Value VAR2CHAR(const Value& value);
// The text form of a value, fit to be shown on a terminal: every control
// character (line feed and tab too), DEL, the C1 controls and every byte
// that is not UTF-8 written as \xNN, ESC as \x1B. Other characters, the
// backslash among them, stay as they are.
Value PRINTABLE(const Value& value);

}  // namespace corvane

#endif  // CORVANE_FUNCTIONS_H_
