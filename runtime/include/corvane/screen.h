// The screen of the text console: the cursor and the bell.
//
// Without a text console the cursor stays at row 0, column 0 and nothing
// sounds.
#ifndef CORVANE_SCREEN_H_
#define CORVANE_SCREEN_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// 0 hides the cursor, any other shape shows it.
CORVANE_EXPORT Value SETCURSOR(const Value& shape);
CORVANE_EXPORT Value ROW();
CORVANE_EXPORT Value COL();
CORVANE_EXPORT Value SETPOS(const Value& row, const Value& col);
CORVANE_EXPORT Value TONE(const Value& hertz, const Value& duration);

}  // namespace corvane

#endif  // CORVANE_SCREEN_H_
