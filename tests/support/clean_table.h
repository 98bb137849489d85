// The one clean table every malformed variant in the engine's tests is
// built from, its layout, patches of its header, and the job in miniature.
//
// The clean table is built byte by byte, not by the engine: NAME C(8),
// UNITS N(5,0), CURRENT N(10,2), WHEN D(8), OK L(1); four records, the
// third deleted; header length 193, record length 33; a final 0x1A.
#ifndef CORVANE_TESTS_SUPPORT_CLEAN_TABLE_H_
#define CORVANE_TESTS_SUPPORT_CLEAN_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dbf/table.h"

namespace corvane::dbf::testing {

// Layout of the clean table.
inline constexpr size_t kCleanHeaderLength = 193;
inline constexpr size_t kCleanRecordLength = 33;
inline constexpr size_t kCleanRecords = 4;
inline constexpr size_t kUnitsOffset = 9;     // within a record
inline constexpr size_t kCurrentOffset = 14;  // within a record
inline constexpr size_t kUnitsLength = 5;
inline constexpr size_t kCurrentLength = 10;
// Values of UNITS in records 1-4: "   -3", "   12", "   -7", "    0".

std::string CleanTable();
// The same table with `records` records, repeating the four rows.
std::string CleanTableWith(uint32_t records);
inline size_t RecordStart(size_t recno) { return kCleanHeaderLength + (recno - 1) * kCleanRecordLength; }

// Little-endian patches of header fields.
void PutU16(std::string* bytes, size_t offset, uint32_t value);
void PutU32(std::string* bytes, size_t offset, uint32_t value);

// Opens the table at `path` for exclusive use in windows of four records,
// changes record 1 and moves past the window, so that the change is
// journaled and written: a transaction's first write. *status tells how
// that went; *table is empty when the open failed.
void OpenAndSpill(const std::string& path, std::unique_ptr<Table>* table, Status* status);

// Zeroes CURRENT in every live record, one record after another, without
// committing: in a small window most changes are journaled and written to
// the file before it returns. The first failure ends it.
Status ZeroCurrentUncommitted(Table& table);

// The program's job in miniature: on every live record, negative UNITS and
// any of the aging columns the table has (CURRENT, THIRTY, SIXTY, NINETY,
// ONE_TWENT) become 0; then commit.
Status RunAgingJob(Table& table);

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_SUPPORT_CLEAN_TABLE_H_
