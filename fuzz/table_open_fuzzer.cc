// Fuzz target: any file opened as a table, then the aging job run on it.
//
// The input is the whole table file. An open that fails must leave it
// byte-identical with no journal; an open that succeeds walks every record,
// reads every numeric field, zeroes the numeric fields of live records and
// commits. Afterwards only numeric field bytes and the header date may
// differ, the size never does (the memory env aborts on a resize), no
// journal is left, and the result opens again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "fuzz_target.h"
#include "memory_env.h"

namespace {

using namespace corvane::fuzz;

// Zeroes every numeric field of live records; false when the walk stopped.
bool RunJob(Table& table, std::vector<bool>* may_change, uint32_t header_length, uint32_t record_length) {
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    if (!table.GoTo(n).ok()) return false;
    if (table.IsDeleted()) continue;
    for (size_t f = 0; f < table.fields().size(); ++f) {
      const auto& field = table.fields()[f];
      if (field.type != 'N' && field.type != 'F') continue;
      double value = 0;
      table.GetNumber(static_cast<int>(f), &value).ok();
      uint64_t start = header_length + uint64_t{n - 1} * record_length + field.offset;
      for (uint64_t i = start; i < start + field.length && i < may_change->size(); ++i) (*may_change)[i] = true;
      Status put = table.PutNumber(static_cast<int>(f), value < 0 ? 0 : value / 2);
      if (!put.ok() && put.code != Status::Code::kDataWidth) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  corvane::fuzz::MemoryEnv env;
  env.Put(kTable, original);
  env.PinSize(kTable);
  Table::Options options;
  options.env = &env;
  options.window_bytes = 256;  // several windows even for small inputs
  std::unique_ptr<Table> table;
  Status status = Table::Open(kTable, Table::Access::kExclusive, options, &table);
  if (!status.ok()) {
    Check(env.Get(kTable) == original);
    Check(!env.Has(kJournal));
    return 0;
  }
  std::vector<bool> may_change(size, false);
  for (size_t i = 1; i < 4 && i < size; ++i) may_change[i] = true;  // the date
  uint32_t header_length = static_cast<uint32_t>(data[8] | data[9] << 8);
  uint32_t record_length = static_cast<uint32_t>(data[10] | data[11] << 8);
  if (RunJob(*table, &may_change, header_length, record_length)) {
    Check(table->Close().ok());
  } else {
    Check(table->Rollback().ok());
    Check(table->Close().ok());
    Check(env.Get(kTable) == original);
  }
  table.reset();
  const std::string& after = env.Get(kTable);
  Check(after.size() == original.size());
  for (size_t i = 0; i < size; ++i) Check(may_change[i] || after[i] == original[i]);
  Check(!env.Has(kJournal));
  std::unique_ptr<Table> again;
  Check(Table::Open(kTable, Table::Access::kReadOnly, options, &again).ok());
  return 0;
}
