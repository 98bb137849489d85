// The work-area table: open tables, their aliases and engines, and the
// selected area.
#ifndef CORVANE_RUNTIME_WORK_AREA_H_
#define CORVANE_RUNTIME_WORK_AREA_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/work_area.h"
#include "dbf/table.h"

namespace corvane {

class WorkArea {
 public:
  int number = 0;
  std::string alias;
  std::string engine;     // the engine the table was opened through
  std::string file_name;  // as the program names it, with extension, without directory
  std::unique_ptr<dbf::Table> table;
  bool committed = false;  // a commit of this area wrote changes
};

// Changes whenever a table is opened or closed, so that cached look-ups of
// areas and fields know when to look again.
inline uint64_t AreaGeneration() { return detail::area_state.generation; }
// The open area with this alias (ignoring case), or nullptr.
WorkArea* FindArea(std::string_view alias);
// The open area with this number, or nullptr.
WorkArea* AreaByNumber(int number);
inline int SelectedArea() { return detail::area_state.selected; }
inline void SelectArea(int number) { detail::area_state.selected = number; }
// Raises "alias does not exist" and returns nullptr.
WorkArea* RaiseUnknownAlias(std::string_view alias);
// Closes every open area without committing: pending changes are dropped,
// those spilled to the file as well (its journal played back). Which tables
// were committed and closed is forgotten.
void DiscardAllAreas();
// What the rollback of one area gave.
struct AreaRollback {
  std::string file_name;
  dbf::Status status;
  bool committed;  // nothing to roll back after a commit that wrote changes
};
// Rolls every open area back to its last commit and closes it; a table
// whose rollback failed keeps its journal for the next open. The tables
// committed and closed before come first, as committed.
std::vector<AreaRollback> RollBackAllAreas();
// The permission bits that every open table file has (the narrowest of
// their modes), for files that may hold what the tables hold; 0777 when no
// table is open.
uint32_t NarrowestTableMode();
// The tables whose commit wrote changes and that have none pending since
// (closed, or still open), ", "-separated: a failure now changes nothing of
// what they hold. "" for none.
std::string CommittedTables();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_WORK_AREA_H_
