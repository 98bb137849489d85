// The text of N and F fields: one strict reader and one exact writer.
//
// A field holds a decimal number right-aligned in blanks, as
// printf("%*.*f", length, decimals, value) writes it. The reader accepts
// exactly that shape and nothing looser: optional blanks, an optional '-',
// digits with at most one '.', optional blanks; an all-blank field is 0, and
// so is a field all of '*', the NULL that some writers leave. Anything else
// (a '+', an exponent, hex, a comma, NULs, '*' beside digits, a lone '-') is
// refused, so garbage is never mistaken for a number. The writer
// never uses exponent form, never writes "-0", and never writes outside the
// field: a value that does not fit is refused and the field is left alone.
// Both are locale-independent and allocation-free.
#ifndef CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_
#define CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_

#include <cstdint>
#include <string_view>

#include "dbf/format.h"

namespace corvane::dbf {

// Returns false when `text` is not a plain decimal number (nothing stored).
bool ParseNumber(std::string_view text, double* value);

// What ParseNumber() gives, quicker for the text FormatNumber() writes in
// a field of `decimals` decimals; any other text goes to ParseNumber().
bool ParseFieldNumber(std::string_view text, uint32_t decimals, double* value);

// Writes `value` into out[0, width) with `decimals` digits after the point,
// rounded as printf rounds the binary value. Returns false, leaving `out`
// untouched, when the value is not finite or needs more than `width`
// characters. Requires 1 <= width <= 20 and decimals < width.
bool FormatNumber(double value, uint32_t width, uint32_t decimals, char* out);

// Visual FoxPro's binary numbers (I, Y, B), little-endian in
// BinaryNumberWidth(encoding) bytes. The writer refuses, leaving `out`
// untouched, what the field cannot hold: a fraction or a value beyond the
// range of I, a value beyond Y's, anything not finite; it stores no -0.
double ReadBinaryNumber(format::NumberEncoding encoding, const char* bytes);
bool WriteBinaryNumber(format::NumberEncoding encoding, double value, char* out);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_NUMERIC_FIELD_H_
