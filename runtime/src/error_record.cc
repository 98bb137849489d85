// Error records: attributes by name, ignoring letter case.
#include <string>

#include "corvane/error.h"
#include "corvane/error_codes.h"
#include "letter_case.h"
#include "raise.h"

namespace corvane {

// Gives access to an error record's attributes by name, and builds and raises errors whose caller
// needs a value back. Get and Set both go through Find, and a name it does not know ends in
// RaiseNoMember. That function and RaiseArgument fill a record with NewError and hand it to
// RaiseForValue, which turns the error block's answer into the returned value.
Value* ErrorRecord::Find(std::string_view member) {
  struct Slot {
    std::string_view name;
    Value ErrorRecord::*field;
  };
  static constexpr Slot kSlots[] = {
      {"genCode", &ErrorRecord::genCode},       {"subCode", &ErrorRecord::subCode},
      {"subSystem", &ErrorRecord::subSystem},   {"severity", &ErrorRecord::severity},
      {"osCode", &ErrorRecord::osCode},         {"operation", &ErrorRecord::operation},
      {"description", &ErrorRecord::description}, {"fileName", &ErrorRecord::fileName},
      {"args", &ErrorRecord::args},             {"canDefault", &ErrorRecord::canDefault},
      {"canRetry", &ErrorRecord::canRetry},     {"canSubstitute", &ErrorRecord::canSubstitute},
      {"cargo", &ErrorRecord::cargo},           {"thread", &ErrorRecord::thread},
      {"tries", &ErrorRecord::tries},
  };
  for (const Slot& slot : kSlots) {
    if (SameIgnoringCase(slot.name, member)) {
      return &(this->*slot.field);
    }
  }
  return nullptr;
}

Value ErrorRecord::Get(std::string_view member) {
  if (Value* slot = Find(member)) return *slot;
  return RaiseNoMember(ClassName(), member);
}

void ErrorRecord::Set(std::string_view member, const Value& value) {
  if (Value* slot = Find(member)) {
    *slot = value;
    return;
  }
  // The value the error block answers with is dropped here, and nothing is stored for an unknown
  // name.
  RaiseNoMember(ClassName(), member);
}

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
  // A retry raises the same record again, so its count of tries goes on rising; the loop ends with
  // a substitute, a default or an exception thrown while the error is raised, such as a quit.
  for (;;) {
    ErrorOutcome outcome = RaiseError(error);
    if (outcome.kind == ErrorOutcome::Kind::kSubstitute) return outcome.value;
    if (outcome.kind == ErrorOutcome::Kind::kDefault) return Value();
  }
}

Value RaiseNoMember(std::string_view class_name, std::string_view member) {
  // The member asked for goes in as the operation, the class only into the description.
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
