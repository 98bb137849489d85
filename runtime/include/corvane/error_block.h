// The error block, breaks and the end of the run.
//
// A failing runtime operation evaluates the current error block with its
// error record, synchronously, at the point of failure. The block's result
// decides how the operation goes on: true retries it, false ends it in its
// default way, any other value becomes its result. Instead of returning, the
// block may BREAK: the value travels up to the innermost protected section,
// whose recovery body runs. QUIT_ ends the run through the exit procedures.
// Nothing else unwinds.
#ifndef CORVANE_ERROR_BLOCK_H_
#define CORVANE_ERROR_BLOCK_H_

#include <functional>
#include <memory>

#include "corvane/error_record.h"
#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// Installs a new error block and returns the one in force before.
CORVANE_EXPORT Value ERRORBLOCK(const Value& block);
// The error block in force.
CORVANE_EXPORT Value ERRORBLOCK();

// How a failing operation goes on after its error block returned.
struct ErrorOutcome {
  enum class Kind { kRetry, kDefault, kSubstitute };
  Kind kind;
  Value value;  // the substitute result, for kSubstitute
};

// Counts the attempt, evaluates the error block with the record and reads
// its answer. A true answer for a record that cannot be retried, or a false
// one for a record without a default, ends the operation with the answer as
// its result.
CORVANE_EXPORT ErrorOutcome RaiseError(const std::shared_ptr<ErrorRecord>& error);

// Thrown by BREAK and BREAK_; caught only by ProtectedSection and the start routine.
struct CORVANE_EXPORT BreakSignal {
  Value value;
};
// Thrown by QUIT_; caught only by the start routine.
struct CORVANE_EXPORT QuitSignal {};

[[noreturn]] CORVANE_EXPORT void BREAK(const Value& value);
// The program knows these two as _BREAK and _QUIT, the names they are
// exported under; such names are reserved in C++.
[[noreturn]] CORVANE_EXPORT void BREAK_(const Value& value) __asm__("_BREAK");
[[noreturn]] CORVANE_EXPORT void QUIT_() __asm__("_QUIT");

// Sets the exit code of the process and returns the one set before.
CORVANE_EXPORT Value ERRORLEVEL(const Value& level);
CORVANE_EXPORT Value ERRORLEVEL();

// A line for standard error that tells of the break about to be made,
// should that break end the run: it is written after the screen is given
// back, which takes along what was written before; a protected section that
// catches the break drops it.
CORVANE_EXPORT void TellIfTheBreakEndsTheRun(const Value& line);

// Runs body; a BREAK out of it (at any depth) runs recovery with the break
// value instead. A quit passes through.
CORVANE_EXPORT void ProtectedSection(const std::function<void()>& body,
                                     const std::function<void(const Value&)>& recovery);

}  // namespace corvane

#endif  // CORVANE_ERROR_BLOCK_H_
