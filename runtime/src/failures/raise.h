// Raising the runtime's own errors from inside runtime operations.
//
// RetryWhileAsked is the one retry loop: an operation that the user may
// retry runs its attempt through it. The other helpers fill an error record
// for one kind of failure that retrying cannot mend, and return the
// substitute value, or NIL for the default.
#ifndef CORVANE_RUNTIME_RAISE_H_
#define CORVANE_RUNTIME_RAISE_H_

#include <memory>
#include <optional>
#include <string_view>

#include "corvane/error_block.h"
#include "corvane/error_record.h"
#include "corvane/value.h"

namespace corvane {

// A record with the fields every runtime error has, for the caller to complete.
std::shared_ptr<ErrorRecord> NewError(int gen_code, int sub_code, std::string_view subsystem,
                                      std::string_view operation, std::string_view description);

// Runs attempt() until it succeeds or the error block stops asking for
// retries. attempt() returns nullptr when it succeeded, otherwise a record
// describing this failure; each attempt is described as it failed, and the
// count of attempts goes on from one record to the next. Returns nothing
// after a success, else the block's last, non-retry answer.
template <class Attempt>
std::optional<ErrorOutcome> RetryWhileAsked(Attempt attempt) {
  std::shared_ptr<ErrorRecord> last;
  for (;;) {
    std::shared_ptr<ErrorRecord> error = attempt();
    if (!error) return std::nullopt;
    if (last) error->tries = last->tries;
    last = error;
    ErrorOutcome outcome = RaiseError(error);
    if (outcome.kind != ErrorOutcome::Kind::kRetry) return outcome;
  }
}

// Raises the record until the block substitutes a value or takes the default
// (NIL). A retry answer simply raises again, counting the attempt.
Value RaiseForValue(const std::shared_ptr<ErrorRecord>& error);

Value RaiseNoMember(std::string_view class_name, std::string_view member);
Value RaiseArgument(std::string_view function, Value args);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_RAISE_H_
