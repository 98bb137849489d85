// Work areas: tables opened through a table engine, and the record moves
// the program makes on them.
//
// Work areas are numbered from 1; one of them is selected, and the
// operations below act on it. A table is opened into a work area under an
// alias, by default its file name. Every failure is raised through the error
// block (see error_block.h); what the operation then yields is what the
// block answered. With setting 11 on, DBGOTOP, DBSKIP and EOF_ pass over
// records marked deleted.
#ifndef CORVANE_WORK_AREA_H_
#define CORVANE_WORK_AREA_H_

#include <functional>

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// Opens a table: in a new area or the selected one, through an engine (NIL:
// the default engine), under an alias (NIL: the file name), shared or
// exclusive, read-only or read-write. A file name without a directory is
// looked for in the default directory (setting 7).
CORVANE_EXPORT Value DBUSEAREA(const Value& new_area, const Value& engine, const Value& file, const Value& alias,
                               const Value& shared, const Value& read_only);
CORVANE_EXPORT Value DBGOTOP();
CORVANE_EXPORT Value DBSKIP(const Value& count = 1);
// True past the last record; EOF itself is a macro of the C library.
CORVANE_EXPORT Value EOF_();
CORVANE_EXPORT Value DBCOMMIT();
CORVANE_EXPORT Value DBCOMMITALL();
CORVANE_EXPORT Value DBRROLLBACK();
CORVANE_EXPORT Value DBCLOSEAREA();
// One element per open work area, in area order; each designates its area in InArea().
CORVANE_EXPORT Value WORKSPACELIST();

// Aliased evaluation: runs body with the area that designator names (an
// alias, or an element of WORKSPACELIST()) selected, then selects again the
// area that was selected before.
CORVANE_EXPORT Value InArea(const Value& designator, const std::function<Value()>& body);

// Selects work area `number` for its lifetime and the earlier one again
// after it, however the scope ends.
class CORVANE_EXPORT AreaSelection {
 public:
  explicit AreaSelection(int number);
  ~AreaSelection();
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

 private:
  int before_;
};

}  // namespace corvane

#endif  // CORVANE_WORK_AREA_H_
