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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "corvane/export.h"
#include "corvane/record_cursor.h"
#include "corvane/stop_signals.h"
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

// What the inline fast paths of the record loops read: the selected area's
// number, the generation of the open tables, which changes at every open
// and close, and the cursors of the areas' tables, by area number from 0
// (`cursor_count` of them, null for an area without a table). The runtime
// owns it; only AreaSelection writes it here, and only the skip moves a
// cursor, within the records it holds.
struct AreaState {
  uint64_t generation = 1;
  int selected = 1;
  RecordCursor* const* cursors = nullptr;
  std::size_t cursor_count = 0;
};
CORVANE_EXPORT extern AreaState area_state;

// The selected area's table's cursor, null for an area without one.
inline RecordCursor* SelectedCursor() {
  const AreaState& state = area_state;
  const auto number = static_cast<std::size_t>(state.selected);
  return number < state.cursor_count ? state.cursors[number] : nullptr;
}

// DBSKIP() wherever its inline part does not take it: a deleted or
// corrupt record next, the next record not in memory, a stop signal, the
// end of the table, an area without a table.
CORVANE_EXPORT Value SkipOne();

}  // namespace detail

// True past the last record, and in an area without a table; EOF itself is
// a macro of the C library. Inline: loops test it on every record.
inline Value EOF_() {
  const detail::RecordCursor* cursor = detail::SelectedCursor();
  if (cursor != nullptr) [[likely]]
    return cursor->recno > cursor->record_count;
  return true;
}

// One record forward, without making a Value of the count. Inline down to
// the move to a live record in memory: loops skip on every record.
inline Value DBSKIP() {
  detail::RecordCursor* cursor = detail::SelectedCursor();
  if (cursor != nullptr && noted_stop_signal.load(std::memory_order_relaxed) == 0) [[likely]] {
    const uint32_t next = cursor->recno + 1;
    if (detail::InMemory(*cursor, next)) [[likely]] {
      char* record = detail::RecordInMemory(*cursor, next);
      if (record[0] == detail::kLiveRecordFlag) [[likely]] {
        detail::MakeCurrent(*cursor, next, record);
        return {};
      }
    }
  }
  return detail::SkipOne();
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
