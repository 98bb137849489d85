// The runtime's functions on strings, numbers and arrays.
//
// They take any value: an argument of a type a function cannot use raises a
// runtime error (general code 36) naming the function. LEN, LEFT, MLCOUNT
// and MEMOLINE count characters, the code points of UTF-8 text; a byte that
// is not part of a well-formed sequence counts as one character.
#ifndef CORVANE_FUNCTIONS_H_
#define CORVANE_FUNCTIONS_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

CORVANE_EXPORT Value VALTYPE(const Value& value);
// True for NIL, 0, false, the empty date, an empty array and a string of blanks only.
CORVANE_EXPORT Value EMPTY(const Value& value);
// The elements of an array, the characters of a string.
CORVANE_EXPORT Value LEN(const Value& value);
// A number right-aligned in 10 columns (more when it needs them); decimals as the number has them.
CORVANE_EXPORT Value STR(const Value& number);
CORVANE_EXPORT Value STR(const Value& number, const Value& width, const Value& decimals = {});
CORVANE_EXPORT Value LTRIM(const Value& text);
CORVANE_EXPORT Value RTRIM(const Value& text);
CORVANE_EXPORT Value TRIM(const Value& text);
// The first count characters.
CORVANE_EXPORT Value LEFT(const Value& text, const Value& count);
CORVANE_EXPORT Value PADL(const Value& value, const Value& width, const Value& fill = " ");
CORVANE_EXPORT Value REPLICATE(const Value& text, const Value& count);
CORVANE_EXPORT Value SPACE(const Value& count);
CORVANE_EXPORT Value STRTRAN(const Value& text, const Value& search, const Value& replace = "");
CORVANE_EXPORT Value CHR(const Value& code);
CORVANE_EXPORT Value UPPER(const Value& text);
CORVANE_EXPORT Value AADD(const Value& array, const Value& element);
// Calls block(element, position) for each element, in order; returns the array.
CORVANE_EXPORT Value AEVAL(const Value& array, const Value& block);
// Word wrap: lines of at most width characters, never broken inside a
// character or between a letter and its accents; MEMOLINE pads its line with
// blanks to the width.
CORVANE_EXPORT Value MLCOUNT(const Value& text, const Value& width = 79, const Value& tab_size = {},
                             const Value& word_wrap = true);
CORVANE_EXPORT Value MEMOLINE(const Value& text, const Value& width = 79, const Value& line = 1,
                              const Value& tab_size = {}, const Value& word_wrap = true);
// A text form of any value.
CORVANE_EXPORT Value VAR2CHAR(const Value& value);
// The text form of a value, fit to be shown on a terminal: every control
// character (line feed and tab too), DEL, the C1 controls and every byte
// that is not UTF-8 written as \xNN, ESC as \x1B. Other characters, the
// backslash among them, stay as they are.
CORVANE_EXPORT Value PRINTABLE(const Value& value);

}  // namespace corvane

#endif  // CORVANE_FUNCTIONS_H_
