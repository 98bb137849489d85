// Error records, the error block, breaks and the end of the run.
//
// A failing runtime operation fills an ErrorRecord and evaluates the current
// error block with it, synchronously, at the point of failure. The block's
// result decides how the operation goes on: true retries it, false ends it
// in its default way, any other value becomes its result. Instead of
// returning, the block may BREAK: the value travels up to the innermost
// protected section, whose recovery body runs. _QUIT ends the run through
// the exit procedures. Nothing else unwinds.
#ifndef CORVANE_ERROR_H_
#define CORVANE_ERROR_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "corvane/value.h"

namespace corvane {

// One failure, described. Attributes are readable and writable by name,
// ignoring letter case, through Object::Get and Object::Set.
class ErrorRecord final : public Object {
 public:
  Value genCode = 0;
  Value subCode = 0;
  Value subSystem = "";
  Value severity = 2;
  Value osCode = 0;
  Value operation = "";
  Value description = "";
  Value fileName = "";
  Value args;  // NIL or an array; for an operator its operands, right-hand one last
  Value canDefault = false;
  Value canRetry = false;
  Value canSubstitute = false;
  Value cargo;
  Value thread = 1;
  Value tries = 0;

  std::string_view ClassName() const override { return "Error"; }
  Value Get(std::string_view member) override;
  void Set(std::string_view member, const Value& value) override;

 private:
  Value* Find(std::string_view member);
};

// Installs a new error block and returns the one in force before.
Value ERRORBLOCK(const Value& block);
// The error block in force.
Value ERRORBLOCK();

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
ErrorOutcome RaiseError(const std::shared_ptr<ErrorRecord>& error);

// Thrown by BREAK and _BREAK; caught only by ProtectedSection and the start routine.
struct BreakSignal {
  Value value;
};
// Thrown by _QUIT; caught only by the start routine.
struct QuitSignal {};

[[noreturn]] void BREAK(const Value& value);
[[noreturn]] void _BREAK(const Value& value);
[[noreturn]] void _QUIT();

// Sets the exit code of the process and returns the one set before.
Value ERRORLEVEL(const Value& level);
Value ERRORLEVEL();

// Runs body; a BREAK out of it (at any depth) runs recovery with the break
// value instead. A quit passes through.
void ProtectedSection(const std::function<void()>& body,
                      const std::function<void(const Value&)>& recovery);

}  // namespace corvane

#endif  // CORVANE_ERROR_H_
