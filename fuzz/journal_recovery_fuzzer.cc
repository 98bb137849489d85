// Fuzz target: a journal found beside a table when it is opened.
//
// The input is the journal file; the table is the clean test table of 40
// records as the job leaves it, every window changed, so that a playback
// has old bytes to put back. Whatever the journal holds, the table's size
// never changes (the memory env aborts on a resize); a refused journal
// leaves table and journal exactly as they were; an accepted one leaves a
// table holding the old bytes of its sealed batches, newest put back first,
// and every other byte as it was, with no journal beside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "clean_table.h"
#include "dbf/table.h"
#include "fuzz_target.h"
#include "journal_image.h"
#include "memory_env.h"

using namespace corvane::fuzz;

namespace {

// The clean table after the job, its header date as the journals record it.
std::string ChangedTable() {
  const std::string clean = corvane::dbf::testing::CleanTableWith(40);
  MemoryEnv env;
  env.Put(kTable, clean);
  Table::Options options;
  options.env = &env;
  std::unique_ptr<Table> table;
  Check(Table::Open(kTable, Table::Access::kExclusive, options, &table).ok());
  Check(corvane::dbf::testing::RunAgingJob(*table).ok());
  Check(table->Close().ok());
  std::string changed = env.Get(kTable);
  changed.replace(1, 3, clean, 1, 3);
  Check(changed != clean);
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table_bytes = ChangedTable();
  const std::string journal(reinterpret_cast<const char*>(data), size);
  MemoryEnv env;
  env.Put(kTable, table_bytes);
  env.PinSize(kTable);
  env.Put(kJournal, journal);
  Table::Options options;
  options.env = &env;
  std::unique_ptr<Table> table;
  Status status = Table::Open(kTable, Table::Access::kExclusive, options, &table);
  if (!status.ok()) {
    Check(status.code == Status::Code::kCorrupt || status.code == Status::Code::kJournalRefused);
    Check(env.Get(kTable) == table_bytes);
    Check(env.Has(kJournal) && env.Get(kJournal) == journal);
    return 0;
  }
  Check(!env.Has(kJournal));
  Check(env.Get(kTable) == corvane::dbf::testing::PlayedBack(table_bytes, journal));
  return 0;
}
