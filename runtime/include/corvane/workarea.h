// Work areas: tables opened through a table engine, and the record moves and
// field access the program makes on them.
//
// Work areas are numbered from 1; one of them is selected, and the
// operations below act on it. A table is opened into a work area under an
// alias, by default its file name. Every failure is raised through the error
// block (see error.h); what the operation then yields is what the block
// answered. With setting 11 on, DBGOTOP, DBSKIP and EOF_ pass over records
// marked deleted.
#ifndef CORVANE_WORKAREA_H_
#define CORVANE_WORKAREA_H_

#include <cstdint>
#include <functional>
#include <string>

#include "corvane/value.h"

namespace corvane {

class WorkArea;

// Opens a table: in a new area or the selected one, through an engine (NIL:
// the default engine), under an alias (NIL: the file name), shared or
// exclusive, read-only or read-write. A file name without a directory is
// looked for in the default directory (setting 7).
Value DBUSEAREA(const Value& new_area, const Value& engine, const Value& file, const Value& alias,
                const Value& shared, const Value& read_only);
Value DBGOTOP();
Value DBSKIP(const Value& count = 1);
// True past the last record; EOF itself is a macro of the C library.
Value EOF_();
Value DBCOMMIT();
Value DBCOMMITALL();
Value DBRROLLBACK();
Value DBCLOSEAREA();
// One element per open work area, in area order; each designates its area in InArea().
Value WORKSPACELIST();

// Aliased evaluation: runs body with the area that designator names (an
// alias, or an element of WORKSPACELIST()) selected, then selects again the
// area that was selected before.
Value InArea(const Value& designator, const std::function<Value()>& body);

// Selects work area `number` for its lifetime and the earlier one again
// after it, however the scope ends.
class AreaSelection {
 public:
  explicit AreaSelection(int number);
  ~AreaSelection();
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

 private:
  int before_;
};

// A work area named by alias, resolved once per opened table rather than
// once per use: the program's loops name their area on every record.
class AreaRef {
 public:
  explicit AreaRef(std::string alias) : alias_(std::move(alias)) {}
  // A template rather than std::function: the loops call it on every record.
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

// alias->field: reads and assignments of one field through its alias, the
// field resolved once per opened table.
class FieldRef {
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

// Table engines by name. DBELOAD answers false for an engine this runtime
// does not have; DBEBUILD false when a component is not loaded.
Value DBELOAD(const Value& name, const Value& component);
Value DBEBUILD(const Value& name, const Value& first, const Value& second);

}  // namespace corvane

#endif  // CORVANE_WORKAREA_H_
