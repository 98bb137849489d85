// The call stack: which procedure or code block is running, at which line.
//
// Every activation of a procedure or code block holds an Activation for its
// whole life. The innermost one is level 0 as PROCNAME and PROCLINE count
// from their caller: level 1 is its caller, and so on outwards. Names are
// those the call stack shows: a procedure's name in upper case, a code
// block's name such as "(B)ERRORSYS@0000".
#ifndef CORVANE_CALLSTACK_H_
#define CORVANE_CALLSTACK_H_

#include <cstddef>
#include <string_view>

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

class CORVANE_EXPORT Activation {
 public:
  // REQUIRES: name outlives the activation (a literal or a code block's name).
  explicit Activation(std::string_view name);
  ~Activation();
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;

  // Keeps the activation's current source line up to date. Inline: programs
  // call it before every statement.
  void Line(int line) { line_ = line; }

  std::string_view name() const { return name_; }
  int line() const { return line_; }

 private:
  std::string_view name_;
  int line_ = 0;
  std::size_t index_;  // in the stack of running activations
};

// Name at that level, "" beyond the outermost one.
CORVANE_EXPORT Value PROCNAME(const Value& level = 0);
// Line number at that level, 0 beyond the outermost one.
CORVANE_EXPORT Value PROCLINE(const Value& level = 0);

}  // namespace corvane

#endif  // CORVANE_CALLSTACK_H_
