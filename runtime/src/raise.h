// Raising the runtime's own errors from inside runtime operations.
//
// Each helper fills an error record for one kind of failure and runs the
// error road until the error block gives an answer the operation can use:
// a retry is a new attempt by the caller's loop, so these helpers are only
// for failures that retrying cannot mend; they return the substitute value,
// or NIL for the default.
#ifndef CORVANE_RUNTIME_RAISE_H_
#define CORVANE_RUNTIME_RAISE_H_

#include <memory>
#include <string_view>

#include "corvane/error_record.h"
#include "corvane/value.h"

namespace corvane {

// A record with the fields every runtime error has, for the caller to complete.
std::shared_ptr<ErrorRecord> NewError(int gen_code, int sub_code, std::string_view subsystem,
                                      std::string_view operation, std::string_view description);

// Raises the record until the block substitutes a value or takes the default
// (NIL). A retry answer simply raises again, counting the attempt.
Value RaiseForValue(const std::shared_ptr<ErrorRecord>& error);

Value RaiseNoMember(std::string_view class_name, std::string_view member);
Value RaiseArgument(std::string_view function, Value args);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_RAISE_H_
