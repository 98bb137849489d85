// Fuzz target: a journal found beside a table when it is opened.
//
// The input is the journal file; the table is the clean test table of 40
// records. Whatever the journal holds, the table's size never changes (the
// memory env aborts on a resize); a refused journal leaves table and
// journal exactly as they were; an accepted one leaves a table that opens,
// with no journal beside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "clean_table.h"
#include "dbf/table.h"
#include "fuzz_target.h"
#include "memory_env.h"

using namespace corvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table_bytes = corvane::dbf::testing::CleanTableWith(40);
  const std::string journal(reinterpret_cast<const char*>(data), size);
  corvane::fuzz::MemoryEnv env;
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
  Check(env.Get(kTable).size() == table_bytes.size());
  return 0;
}
