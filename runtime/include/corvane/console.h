// Console output and the text-mode dialog.
//
// QOUT begins a new line and writes its items with one blank between two;
// QQOUT continues the line. Both go to every output that is on: the screen
// (setting 17) and the copy file (settings 18 and 19), with the control
// characters of their items escaped (see PRINTABLE). OUTERR writes to the
// process's error output stream. ALERT shows a modal dialog on the terminal
// and returns the chosen label's number from 1, or 0 when it is left
// without a choice; with no terminal it writes its text to standard error
// and returns 0 at once.
#ifndef CORVANE_CONSOLE_H_
#define CORVANE_CONSOLE_H_

#include <initializer_list>

#include "corvane/value.h"

namespace corvane {

Value QOUT(Args items);
Value QQOUT(Args items);
inline Value QOUT(std::initializer_list<Value> items = {}) { return QOUT(Args(items.begin(), items.size())); }
inline Value QQOUT(std::initializer_list<Value> items) { return QQOUT(Args(items.begin(), items.size())); }
Value OUTERR(const Value& text);
// True when no copy file is open and the one closed last received all that
// was written to it and was flushed and closed without error (true as well
// when none was ever opened): the file holds the whole output.
Value COPYFILEWRITTEN();

Value ALERT(const Value& text, const Value& labels);

Value SETCURSOR(const Value& shape);
Value ROW();
Value COL();
Value SETPOS(const Value& row, const Value& col);
Value TONE(const Value& hertz, const Value& duration);

}  // namespace corvane

#endif  // CORVANE_CONSOLE_H_
