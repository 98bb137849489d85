// fuzz-seeds <dir>: writes the starting corpora of the fuzz targets.
//
// <dir>/table_open: small tables in the shapes the tests use (the clean
// table at several sizes, with padding, as Visual FoxPro, with a long C
// field); <dir>/numeric_field: field shapes with values and texts;
// <dir>/journal_recovery: the journals the engine itself leaves beside the
// 40-record clean table when it dies after each mutating call of the job,
// and one whose last entry is empty.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clean_table.h"
#include "dbf/table.h"
#include "fuzz_target.h"
#include "journal_image.h"
#include "memory_env.h"

namespace {

namespace fs = std::filesystem;
using corvane::dbf::Table;
using corvane::dbf::testing::CleanTableWith;
using corvane::dbf::testing::PutU16;

void Write(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::vector<std::string> Tables() {
  std::vector<std::string> tables;
  for (uint32_t records : {0u, 1u, 4u, 13u, 40u}) tables.push_back(CleanTableWith(records));
  std::string padded = CleanTableWith(4);
  padded.insert(193, 1, '\0');  // a NUL after the terminator
  PutU16(&padded, 8, 194);
  tables.push_back(padded);
  std::string foxpro = CleanTableWith(4);
  foxpro[0] = 0x30;
  foxpro.insert(193, 263, '\0');  // the backlink
  PutU16(&foxpro, 8, 193 + 263);
  tables.push_back(foxpro);
  std::string no_eof = CleanTableWith(4);
  no_eof.pop_back();
  tables.push_back(no_eof);
  return tables;
}

std::vector<std::string> Journals() {
  std::vector<std::string> journals;
  for (int die_at = 1;; ++die_at) {
    corvane::fuzz::MemoryEnv env;
    env.Put(corvane::fuzz::kTable, CleanTableWith(40));
    env.DieAt(die_at);
    Table::Options options;
    options.env = &env;
    options.window_bytes = 4 * 33;
    std::unique_ptr<Table> table;
    if (!Table::Open(corvane::fuzz::kTable, Table::Access::kExclusive, options, &table).ok()) break;
    bool finished = corvane::dbf::testing::RunAgingJob(*table).ok();
    table.reset();
    if (env.Has(corvane::fuzz::kJournal)) journals.push_back(env.Get(corvane::fuzz::kJournal));
    if (finished) break;
  }
  // The table is the first file of the fuzz target's memory env: inode 1.
  const std::string table = CleanTableWith(40);
  journals.push_back(
      corvane::dbf::testing::JournalImage(table, corvane::dbf::testing::TableIdentity{1}, {{{{0, table}, {0, ""}}}}));
  return journals;
}

std::string NumericSeed(uint8_t width, uint8_t decimals, double value, const std::string& text) {
  std::string seed(10, '\0');
  seed[0] = static_cast<char>(width - 1);
  seed[1] = static_cast<char>(decimals);
  std::memcpy(&seed[2], &value, sizeof value);
  return seed + text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds <dir>\n");
    return 2;
  }
  const fs::path dir = argv[1];
  int n = 0;
  for (const std::string& table : Tables()) Write(dir / "table_open", "seed" + std::to_string(n++), table);
  n = 0;
  for (const std::string& journal : Journals()) {
    Write(dir / "journal_recovery", "seed" + std::to_string(n++), journal);
  }
  const std::string numbers[] = {
      NumericSeed(5, 0, -3, "   -3"),      NumericSeed(10, 2, -1234.5, "  -1234.50"),
      NumericSeed(1, 0, 9, "9"),           NumericSeed(20, 10, -0.125, "       -0.1250000000"),
      NumericSeed(5, 0, 123456, "*****"),  NumericSeed(10, 2, 0.015, "      0.01"),
      NumericSeed(8, 0, -0.4, "      -0"), NumericSeed(12, 2, 1e15, " 1e3 "),
  };
  n = 0;
  for (const std::string& seed : numbers) Write(dir / "numeric_field", "seed" + std::to_string(n++), seed);
  return 0;
}
