// alias->field: a work area named by alias, and fields read and assigned
// through it.
//
// Both resolve their name once per opened table rather than once per use:
// the program's loops name their area and fields on every record. A name
// that resolves to nothing raises a runtime error (unknown alias, unknown
// field) each time it is used.
#ifndef CORVANE_FIELD_REF_H_
#define CORVANE_FIELD_REF_H_

#include <cstdint>
#include <string>

#include "corvane/export.h"
#include "corvane/value.h"
#include "corvane/work_area.h"

namespace corvane {

class WorkArea;

class CORVANE_EXPORT AreaRef {
 public:
  explicit AreaRef(std::string alias) : alias_(std::move(alias)) {}
  // Runs body with the area selected, as InArea() does. A template rather
  // than std::function: the loops call it on every record.
  template <class Body>
  Value Eval(Body&& body) const {
    const int number = ResolveNumber();
    if (number == 0) return {};
    AreaSelection selection(number);
    return body();
  }
  const std::string& alias() const { return alias_; }

 private:
  friend class FieldRef;
  WorkArea* Resolve() const;  // nullptr after raising "no such alias"
  int ResolveNumber() const;  // the area's number, 0 after raising "no such alias"
  std::string alias_;
  mutable uint64_t generation_ = 0;
  mutable WorkArea* area_ = nullptr;
};

class CORVANE_EXPORT FieldRef {
 public:
  FieldRef(std::string alias, std::string field) : area_(std::move(alias)), field_(std::move(field)) {}
  Value Get() const;
  void Put(const Value& value) const;

 private:
  int Resolve(WorkArea** area) const;  // field index, or -1 after raising
  AreaRef area_;
  std::string field_;
  mutable uint64_t generation_ = 0;
  mutable int index_ = -1;
};

}  // namespace corvane

#endif  // CORVANE_FIELD_REF_H_
