// Console output: what the program writes with QOUT and QQOUT.
//
// QOUT begins a new line and writes its items with one blank between two;
// QQOUT continues the line. Both go to every output that is on: the screen
// (setting 17) and the copy file (settings 18 and 19), with the control
// characters of their items escaped (see PRINTABLE). OUTERR writes to the
// process's error output stream.
#ifndef CORVANE_CONSOLE_OUTPUT_H_
#define CORVANE_CONSOLE_OUTPUT_H_

#include <initializer_list>

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

CORVANE_EXPORT Value QOUT(Args items);
CORVANE_EXPORT Value QQOUT(Args items);
inline Value QOUT(std::initializer_list<Value> items = {}) { return QOUT(Args(items.begin(), items.size())); }
inline Value QQOUT(std::initializer_list<Value> items) { return QQOUT(Args(items.begin(), items.size())); }
CORVANE_EXPORT Value OUTERR(const Value& text);
// True when no copy file is open and the one closed last received all that
// was written to it and was flushed and closed without error (true as well
// when none was ever opened): the file holds the whole output.
CORVANE_EXPORT Value COPYFILEWRITTEN();
// Why the copy file of this name, made by this run, holds nothing of it: the
// system's text for the error of the write that failed to put its first byte
// there; "" when it is no such file. Such a file is removed at the end of the
// run if it is empty then.
CORVANE_EXPORT Value LOSTCOPYFILE(const Value& name);

// A copy file is locked from its open on, and a file that another open
// holds cannot be made the copy file. While a hold lives, a copy file that
// is closed keeps its lock until the hold ends, so that nothing opened in
// the meantime, by this run or another, empties it under the name: a
// writer keeps the file it wrote until it is done with it, also when its
// flush or close failed. Holds nest: a file opened while a hold is the
// innermost is that hold's, and its lock is let go when that hold ends.
class CORVANE_EXPORT CopyFileHold {
 public:
  CopyFileHold();
  ~CopyFileHold();
  CopyFileHold(const CopyFileHold&) = delete;
  CopyFileHold& operator=(const CopyFileHold&) = delete;

 private:
  int depth_;
};

}  // namespace corvane

#endif  // CORVANE_CONSOLE_OUTPUT_H_
