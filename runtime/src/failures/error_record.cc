// Error records: attributes by name, ignoring letter case.
#include "corvane/error_record.h"

#include "core/letter_case.h"
#include "failures/raise.h"

namespace corvane {

// Reads and writes an error record's attributes by name through one table that pairs each name
// with a pointer to its field. Get and Set share Find, so they accept the same names, and both
// raise an error for a name outside the table.
Value* ErrorRecord::Find(std::string_view member) {
  struct Slot {
    std::string_view name;
    Value ErrorRecord::*field;
  };
  static constexpr Slot kSlots[] = {
      {"genCode", &ErrorRecord::genCode},
      {"subCode", &ErrorRecord::subCode},
      {"subSystem", &ErrorRecord::subSystem},
      {"severity", &ErrorRecord::severity},
      {"osCode", &ErrorRecord::osCode},
      {"operation", &ErrorRecord::operation},
      {"description", &ErrorRecord::description},
      {"fileName", &ErrorRecord::fileName},
      {"args", &ErrorRecord::args},
      {"canDefault", &ErrorRecord::canDefault},
      {"canRetry", &ErrorRecord::canRetry},
      {"canSubstitute", &ErrorRecord::canSubstitute},
      {"cargo", &ErrorRecord::cargo},
      {"thread", &ErrorRecord::thread},
      {"tries", &ErrorRecord::tries},
  };
  for (const Slot& slot : kSlots) {
    if (SameIgnoringCase(slot.name, member)) {
      // Points into this record, so that Set can assign through it; it must not be kept beyond the
      // record's life.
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
  // Reached only when nothing was stored; the error block's answer is ignored.
  RaiseNoMember(ClassName(), member);
}

}  // namespace corvane
