// Error records for the runtime's own failures, raised through the error block.
#include "failures/raise.h"

#include "corvane/error_block.h"
#include "corvane/error_codes.h"

namespace corvane {

// Builds error records and raises those whose failure must still yield a value. RaiseNoMember and
// RaiseArgument fill a record through NewError, allow substitution and pass it to RaiseForValue,
// which loops in RetryWhileAsked until the block answers something other than retry.
std::shared_ptr<ErrorRecord> NewError(int gen_code, int sub_code, std::string_view subsystem,
                                      std::string_view operation, std::string_view description) {
  auto error = std::make_shared<ErrorRecord>();
  error->genCode = gen_code;
  error->subCode = sub_code;
  error->subSystem = subsystem;
  error->operation = operation;
  error->description = description;
  return error;
}

Value RaiseForValue(const std::shared_ptr<ErrorRecord>& error) {
  // The attempt returns the same record each time, so it never reports success and the optional
  // holds an answer. A null error would leave it empty and break the dereference.
  const ErrorOutcome outcome = *RetryWhileAsked([&] { return error; });
  return outcome.kind == ErrorOutcome::Kind::kSubstitute ? outcome.value : Value();
}

Value RaiseNoMember(std::string_view class_name, std::string_view member) {
  auto error = NewError(gen::kNoMember, 1, "BASE", member,
                        std::string("No member or method of class ") + std::string(class_name));
  error->canSubstitute = true;
  return RaiseForValue(error);
}

Value RaiseArgument(std::string_view function, Value args) {
  auto error = NewError(gen::kArgument, 1, "BASE", function, "Argument error");
  error->args = std::move(args);
  error->canSubstitute = true;
  return RaiseForValue(error);
}

}  // namespace corvane
