// The account of the tables the exit procedures close.
#include "tables/exit_account.h"

#include <cstdint>
#include <map>

#include "corvane/work_area.h"

namespace corvane {
namespace {

// A table as it stood before the exit procedures.
struct Before {
  uint64_t committed_records = 0;
  bool discarded_changes = false;
};

// A table is in `tables` until it closes, then its entry gives way to a line, so the lines stand
// in closing order.
struct Account {
  bool open = false;
  std::map<const dbf::Table*, Before> tables;
  std::vector<std::string> lines;
};

Account& TheAccount() {
  static Account account;
  return account;
}

std::string Records(uint64_t count) { return count == 1 ? "1 record was" : std::to_string(count) + " records were"; }

std::string WhatBecameOf(const WorkArea& area, const Before& before) {
  const dbf::Table& table = *area.table;
  // What was committed since the snapshot: 5 now and 2 then gives 3.
  const uint64_t committed_here = table.committed_records() - before.committed_records;
  const std::string name = area.file_name + ": ";
  if (committed_here > 0) return name + Records(committed_here) + " changed and committed before the error";
  // Only a flag that rose since the snapshot counts; a rollback from before the exit procedures is
  // not reported as theirs.
  if (table.discarded_changes() && !before.discarded_changes) {
    if (before.committed_records == 0) return name + "unchanged: its changes were rolled back";
    return name + "its changes since the last commit were rolled back; " + Records(before.committed_records) +
           " changed and committed before";
  }
  if (before.committed_records > 0) return name + "all its changes were committed";
  return name + "unchanged";
}

}  // namespace

void BeginExitAccount() {
  Account& account = TheAccount();
  // Clears what is left of an account that never reached EndExitAccount(), as when memory ran out
  // in an exit procedure.
  account = Account{};
  account.open = true;
  // Held in a variable so that the list outlives the loop over its array.
  const Value open = WORKSPACELIST();
  for (const Value& number : open.array()) {
    const WorkArea* area = AreaByNumber(static_cast<int>(number.number()));
    if (area == nullptr) continue;
    account.tables[area->table.get()] = {area->table->committed_records(), area->table->discarded_changes()};
  }
}

void AccountForClosing(const WorkArea& area) {
  Account& account = TheAccount();
  // Tables closed outside the exit procedures leave no line.
  if (!account.open) return;
  const auto before = account.tables.find(area.table.get());
  // A table opened after the snapshot has nothing to be compared with and is passed over.
  if (before == account.tables.end()) return;
  account.lines.push_back(WhatBecameOf(area, before->second));
  // The key is an address, which a table opened later could get again; it must not inherit this
  // snapshot.
  account.tables.erase(before);
}

std::vector<std::string> EndExitAccount() {
  Account& account = TheAccount();
  std::vector<std::string> lines = std::move(account.lines);
  // Also closes the account, so the areas that EndRun() discards afterwards add nothing.
  account = Account{};
  return lines;
}

}  // namespace corvane
