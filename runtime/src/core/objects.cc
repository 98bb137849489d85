// Messages to objects.
#include "corvane/objects.h"

#include "corvane/error_codes.h"
#include "failures/raise.h"

namespace corvane {
namespace {

// Raises the error with the receiver as its argument and allows a substitute; whatever
// RaiseForValue returns becomes the result of the Send or Member that failed.
Value NotAnObject(std::string_view message, const Value& value) {
  auto error = NewError(gen::kNoMember, 2, "BASE", message, "Message sent to a value that is no object");
  error->args = Value::NewArray({value});
  error->canSubstitute = true;
  return RaiseForValue(error);
}

}  // namespace

Value Send(const Value& object, std::string_view message, std::initializer_list<Value> args) {
  if (!object.is_object()) return NotAnObject(message, object);
  return object.object()->Send(message, Args(args.begin(), args.size()));
}

Value Member(const Value& object, std::string_view member) {
  if (!object.is_object()) return NotAnObject(member, object);
  return object.object()->Get(member);
}

void SetMember(const Value& object, std::string_view member, const Value& value) {
  if (!object.is_object()) {
    // An assignment has no result, so the substitute value is dropped; the return keeps object()
    // from being called on a non-object.
    NotAnObject(member, object);
    return;
  }
  object.object()->Set(member, value);
}
}  // namespace corvane
