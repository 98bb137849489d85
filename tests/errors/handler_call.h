// The standard handler reached as a run reaches it: MAIN, at its line 13,
// raises the error, and the handler block that ERRORSYS installs passes the
// record to STANDARDEH. What came of it: a value returned, a break with a
// value, or the end of the program.
#ifndef CORVANE_TESTS_ERRORS_HANDLER_CALL_H_
#define CORVANE_TESTS_ERRORS_HANDLER_CALL_H_

#include <ostream>

#include "corvane/value.h"

namespace errors_test {

struct HandlerOutcome {
  enum class Kind { kReturned, kBroke, kQuit };
  Kind kind = Kind::kReturned;
  corvane::Value value;  // returned or broken with
};

HandlerOutcome CallHandlerFromMain(const corvane::Value& record);

// True for a returned number 0, or a returned logical of that truth value.
bool ReturnedZero(const HandlerOutcome& outcome);
bool ReturnedLogical(const HandlerOutcome& outcome, bool truth);

// Expects the outcome of `kind`: for a return, a logical of `truth`; for a
// break, `record` itself. A fatal failure for another kind.
void ExpectOutcome(const HandlerOutcome& outcome, HandlerOutcome::Kind kind, bool truth, const corvane::Value& record);

void PrintTo(const HandlerOutcome& outcome, std::ostream* out);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_HANDLER_CALL_H_
