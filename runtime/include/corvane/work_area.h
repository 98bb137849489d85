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

#include <cstddef>
#include <cstdint>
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
CORVANE_EXPORT Value DBSKIP(const Value& count);
// One record forward, without making a Value of the count: loops skip on every record.
CORVANE_EXPORT Value DBSKIP();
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

namespace detail {

// Where an open table keeps its current record's number and its count of
// records (both as long as the table is open); null for an area without one.
struct RecordPosition {
  const uint32_t* recno = nullptr;
  const uint32_t* record_count = nullptr;
};

// What the inline fast paths of the record loops read: the selected area's
// number, the generation of the open tables, which changes at every open
// and close, and the positions of the areas' tables, by area number from 0
// (`position_count` of them). The runtime owns it; only AreaSelection
// writes it here.
struct AreaState {
  uint64_t generation = 1;
  int selected = 1;
  const RecordPosition* positions = nullptr;
  std::size_t position_count = 0;
};
CORVANE_EXPORT extern AreaState area_state;

}  // namespace detail

// True past the last record, and in an area without a table; EOF itself is
// a macro of the C library. Inline: loops test it on every record.
inline Value EOF_() {
  const detail::AreaState& state = detail::area_state;
  const auto number = static_cast<std::size_t>(state.selected);
  if (number < state.position_count) [[likely]] {
    const detail::RecordPosition& position = state.positions[number];
    if (position.recno != nullptr) return *position.recno > *position.record_count;
  }
  return true;
}

// Selects work area `number` for its lifetime and the earlier one again
// after it, however the scope ends. Inline: loops select an area for every
// record.
class AreaSelection {
 public:
  explicit AreaSelection(int number) : before_(detail::area_state.selected) { detail::area_state.selected = number; }
  ~AreaSelection() { detail::area_state.selected = before_; }
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

 private:
  int before_;
};

}  // namespace corvane

#endif  // CORVANE_WORK_AREA_H_
